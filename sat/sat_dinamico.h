// sat/sat_dinamico.h — the device objects that reach a SAT device through the device maker's
// library, loaded at run time from the component's NomeDLL: one for the libraries whose
// functions use the C calling convention, one for the Windows standard convention. This host
// (x86-64) has a single calling convention, so both call alike; they differ only in the model
// text they report.
//
// The library is called on a thread of its own (sat/internal/executor_da_biblioteca.h), one call at
// a time: a command waits for its call no longer than TempoLimiteMs and no longer than a stop of
// the program. A call that did not return is left in the library; until it returns every further
// call is refused at once ("SAT ocupado: ..."), and its late reply is logged, never given to
// another command.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sat/sat_class.h"

namespace orvo::sat {

class ExecutorDaBiblioteca;

// How long a command waits for a call into the library: the MF-e integrator's default wait for
// its answer (30 s), the one wait for a device the SAT family gives.
inline constexpr int kTempoLimiteDaBibliotecaMs = 30000;
// How long a command waits for the calls that do the device's own long work: its activation (the
// making of its keys), a software update, the certificate's communication, the extraction of its
// logs and the end-to-end test through the tax authority. Ten minutes, so that a device still at
// that work is not answered as failed, and left busy, while it goes on.
inline constexpr int kTempoLimiteLongoDaBibliotecaMs = 600000;

// Whether a call into a SAT library, or a load of one, is still inside it (given up on or not):
// the program's end must then run no library code under it (its end code, run by exit()).
bool BibliotecaDoSATPresa();

// What both library drivers share: one entry-point slot per export, bound by LoadDLLFunctions
// (the fifteen required ones in order, the first failure stopping; then the optional
// "ConsultarUltimaSessaoFiscal", whose absence is only reported when it is called) and cleared
// by DescarregarBiblioteca.
class TOrvoSATDinamico : public TOrvoSATClass {
 public:
  using TOrvoSATClass::TOrvoSATClass;
  ~TOrvoSATDinamico() override;

  // The exports, in the order they are bound.
  enum TExportacao : std::size_t {
    xpAssociarAssinatura, xpAtivarSAT, xpAtualizarSoftwareSAT, xpBloquearSAT, xpCancelarUltimaVenda,
    xpComunicarCertificadoICPBRASIL, xpConfigurarInterfaceDeRede, xpConsultarNumeroSessao, xpConsultarSAT,
    xpConsultarStatusOperacional, xpDesbloquearSAT, xpEnviarDadosVenda, xpExtrairLogs, xpTesteFimAFim,
    xpTrocarCodigoDeAtivacao, xpConsultarUltimaSessaoFiscal, xpQuantidade
  };
  static const std::array<const char*, xpQuantidade> NomesDasExportacoes;

  // The wait for each call into the library, in milliseconds (negative: no limit).
  int TempoLimiteMs = kTempoLimiteDaBibliotecaMs;
  // The wait for the calls of the device's long work (above), in milliseconds.
  int TempoLimiteLongoMs = kTempoLimiteLongoDaBibliotecaMs;
  // The wait for a call of that export.
  int TempoLimiteDe(TExportacao AExportacao) const;

  // Whether the export's slot is bound.
  bool Vinculada(TExportacao AExportacao) const { return FSlots[AExportacao] != nullptr; }

  // Loads NomeDLL and binds the exports on a thread of its own, waited for as a call; a load
  // given up on leaves the device busy until it returns, and is then given back.
  void LoadDLLFunctions() override;
  void DescarregarBiblioteca() override;
  std::string AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs) override;
  std::string AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF) override;
  std::string AtualizarSoftwareSAT() override;
  std::string BloquearSAT() override;
  std::string CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento) override;
  std::string ComunicarCertificadoICPBRASIL(const std::string& certificado) override;
  std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) override;
  std::string ConsultarNumeroSessao(int32_t cNumeroDeSessao) override;
  std::string ConsultarSAT() override;
  std::string ConsultarStatusOperacional() override;
  std::string DesbloquearSAT() override;
  std::string EnviarDadosVenda(const std::string& dadosVenda) override;
  std::string ExtrairLogs() override;
  std::string TesteFimAFim(const std::string& dadosVenda) override;
  // Sends the given code, or the owner's activation code when none is given, and the new
  // code twice (as the code and its confirmation).
  std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                     const std::string& novoCodigo) override;
  std::string ConsultarUltimaSessaoFiscal() override;

 private:
  // The bound export as a function of its type; an unbound one raises the load error naming it.
  template <class F>
  F Funcao(TExportacao AExportacao) const;
  // Makes the call on the library's thread and gives the reply it returned (a null one empty);
  // the late replies of calls given up on before are logged first. A sale or cancellation given
  // up on says that what it did is unknown, and how to learn it.
  std::string Chamar(TExportacao AExportacao, std::function<const char*()> AChamada);

  std::array<void*, xpQuantidade> FSlots{};
  std::unique_ptr<ExecutorDaBiblioteca> FExecutor;
};

class TOrvoSATDinamico_cdecl : public TOrvoSATDinamico {
 public:
  explicit TOrvoSATDinamico_cdecl(foundation::TOrvoComponent* AOwner);
};

class TOrvoSATDinamico_stdcall : public TOrvoSATDinamico {
 public:
  explicit TOrvoSATDinamico_stdcall(foundation::TOrvoComponent* AOwner);
};

}  // namespace orvo::sat
