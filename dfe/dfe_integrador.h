// dfe/dfe_integrador.h — the client of the MF-e integrator, a separate program reached
// through two folders: commands (component, method, named parameters and a session number)
// are written into its input folder, first as ".tmp" and then renamed to ".xml" so the
// integrator never sees a half-written command; the answer carrying the same session number
// is awaited in its output folder, read and deleted. Answers of other sessions are left
// alone. A command the integrator has not taken after 5 seconds is written again; with no
// answer before the deadline (at least 25 seconds) the exchange fails.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/qzd_vfpe.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::dfe {

class TOrvoDFe;
class TOrvoIntegrador;
class TGerador;
class TLeitor;
class TMetodo;
class TParametro;

// Errors of the integrator component.
class EIntegradorException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Errors of the file exchange with the integrator.
class EComandoIntegradorException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lets the application choose the session number; 0 or less keeps the drawn one.
using TOrvoIntegradorGetNumeroSessao = std::function<void(int32_t& NumeroSessao)>;

// The clock and the pause of the wait for an answer. Empty members mean the host's: Now()
// and a real sleep of the calling thread. Tests put a clock that the pause moves on.
struct TEsperaIntegrador {
  std::function<rtl::TDateTime()> Agora;
  std::function<void(int Milissegundos)> Dormir;
};

// The file exchange with the integrator.
class TComandoIntegrador {
 public:
  explicit TComandoIntegrador(TOrvoIntegrador* AOwner);
  ~TComandoIntegrador();
  TComandoIntegrador(const TComandoIntegrador&) = delete;
  TComandoIntegrador& operator=(const TComandoIntegrador&) = delete;

  const std::string& PastaInput() const { return FPastaInput; }
  void SetPastaInput(const std::string& AValue);
  const std::string& PastaOutput() const { return FPastaOutput; }
  void SetPastaOutput(const std::string& AValue);
  std::string PastaBackup;
  int32_t Timeout = 30;  // seconds
  TEsperaIntegrador Espera;

  bool ErroTimeout() const { return FErroTimeout; }
  const std::string& Erro() const { return FErro; }
  const std::string& Resposta() const { return FResposta; }
  TIntegradorResposta& IntegradorResposta() { return FIntegradorResposta; }

  // The clock of the exchange (Espera.Agora, else the host's).
  rtl::TDateTime Agora() const;
  // Clears the last command's error, time-out flag, answer and answer fields.
  void Clear();
  // Writes the command into the input folder and waits for the answer of the session in the
  // output folder. TimeOutComando in seconds: 0 or less means Timeout; under 25 means 25.
  // The answer's payload ("retorno", else "Resposta"), or the whole answer when its code is
  // "EE" or when it has neither payload nor error group; empty when only an error came.
  std::string EnviaComando(int32_t numeroSessao, const std::string& Nome, const std::string& Comando,
                           int32_t TimeOutComando = 0);

 private:
  void Dormir(int ms) const;
  void DoLog(const std::string& AString);
  [[noreturn]] void Falhar(const std::string& Mensagem);
  // Writes name.tmp, then renames it to name.xml; returns the final name.
  std::string CriarArquivo(const std::string& NomeBase, const std::string& Comando);
  // The answer file of the session in the output folder (trimmed text; the file is deleted),
  // or "" when there is none yet.
  std::string AguardaArqResposta(int32_t numeroSessao);
  void FazerBackup(const std::string& NomeArquivo, const std::string& Texto);

  TOrvoIntegrador* FOwner;
  std::string FPastaInput = "/Integrador/Input/";
  std::string FPastaOutput = "/Integrador/Output/";
  bool FErroTimeout = false;
  std::string FErro;
  std::string FResposta;
  TIntegradorResposta FIntegradorResposta;
  std::unique_ptr<TLeitor> FLeitor;
};

class TOrvoIntegrador : public foundation::TOrvoComponent {
 public:
  explicit TOrvoIntegrador(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoIntegrador() override;

  std::string ArqLOG;
  foundation::TOrvoGravarLog OnGravarLog;
  TOrvoIntegradorGetNumeroSessao OnGetNumeroSessao;

  const std::string& PastaInput() const { return FComandoIntegrador.PastaInput(); }
  void SetPastaInput(const std::string& AValue) { FComandoIntegrador.SetPastaInput(AValue); }
  const std::string& PastaOutput() const { return FComandoIntegrador.PastaOutput(); }
  void SetPastaOutput(const std::string& AValue) { FComandoIntegrador.SetPastaOutput(AValue); }
  const std::string& PastaBackup() const { return FComandoIntegrador.PastaBackup; }
  void SetPastaBackup(const std::string& AValue) { FComandoIntegrador.PastaBackup = AValue; }
  int32_t Timeout() const { return FComandoIntegrador.Timeout; }
  void SetTimeout(int32_t AValue) { FComandoIntegrador.Timeout = AValue; }
  bool ErroTimeout() const { return FComandoIntegrador.ErroTimeout(); }
  TComandoIntegrador& ComandoIntegrador() { return FComandoIntegrador; }

  // The fields of the last answer of Enviar.
  const rtl::TStringList& Respostas() const { return FRespostas; }
  const std::string& ErroResposta() const { return FComandoIntegrador.Erro(); }
  const std::string& UltimaResposta() const { return FComandoIntegrador.Resposta(); }
  int32_t NumeroSessao() const { return FNumeroSessao; }
  // The next command: component, method and its "Name=Value" parameters, in order.
  std::string NomeComponente;
  std::string NomeMetodo;
  rtl::TStringList Parametros;

  // Sends the command (with AdicionarNumeroSessao, "numeroSessao" first among the
  // parameters) and returns the answer, also split at every "|" into Respostas.
  std::string Enviar(bool AdicionarNumeroSessao = true);
  // The answer of an earlier session.
  std::string ConsultarNumeroSessaoIntegrador(int32_t ANumeroSessao);
  // "H" + the method's name in homologation.
  void SetNomeMetodo(const std::string& ANomeMetodo, bool Homologacao);
  // A number from 0 to 999998, or the application's choice; kept in NumeroSessao.
  int32_t GerarNumeroSessao();
  // Session 0, no component, method or parameters.
  void Clear();
  // OnGravarLog first; unless it handled the line, appended to ArqLOG with the time.
  void DoLog(const std::string& AString);

  // The VFP-e operations; the caller owns the answer.
  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& Pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
  std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(
      TVerificarStatusValidador& AVerificarStatusValidador);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& ARespostaFiscal);

 private:
  [[noreturn]] void Falhar(const std::string& Mensagem);
  template <class TResposta, class TPedido>
  std::unique_ptr<TResposta> EnviarVFPe(TPedido& Pedido, const std::string& Metodo);

  TComandoIntegrador FComandoIntegrador;
  std::unique_ptr<TGerador> FGerador;
  rtl::TStringList FRespostas;
  int32_t FNumeroSessao = 0;
};

}  // namespace orvo::dfe
