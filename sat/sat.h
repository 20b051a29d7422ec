// sat/sat.h — the SAT component: the one object through which the program talks to a SAT fiscal
// device (or to the MF-e through its integrator program). It owns the device object of the
// chosen model, its settings, the CF-e and cancellation of the last command, the device's
// network configuration and the parsed reply and status; it names the files the CF-e are saved
// in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/qzd_rede.h"
#include "sat/sat_class.h"

namespace orvo::dfe {
class TDFeSSL;
class TOrvoIntegrador;
}  // namespace orvo::dfe

namespace orvo::sat {

// A host's answer to the activation code or the application signature.
using TOrvoSATGetChave = std::function<void(std::string& Chave)>;
// A host's change to the folder of a file: the folder (in-out), the CNPJ and the date.
using TOrvoSATCalcPath = std::function<void(std::string& APath, const std::string& ACNPJ, TDateTime AData)>;

class TOrvoSAT : public foundation::TOrvoComponent {
 public:
  explicit TOrvoSAT(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoSAT() override;

  // ---- Settings ----
  TOrvoSATConfig& Config() const { return *FConfig; }
  TOrvoSATConfigArquivos& ConfigArquivos() const { return *FConfigArquivos; }
  TRede& Rede() const { return *FRede; }
  dfe::TDFeSSL& SSL() const { return *FSSL; }

  // The device model. Writing a new one replaces the device object; it fails while the
  // component is initialised ("Não é possível mudar o Modelo com o SAT Inicializado") and,
  // for the MF-e, without a linked integrator ("Componente OrvoIntegrador não atribuido a
  // OrvoSAT").
  TOrvoSATModelo Modelo() const { return FModelo; }
  void SetModelo(TOrvoSATModelo AValue);
  // The device object of the model (the base class for satNenhum) and its model text.
  TOrvoSATClass& SAT() const { return *FSAT; }
  std::string ModeloStr() const { return FSAT->ModeloStr(); }

  // The path of the SAT library. A new value is trimmed; a value naming no file (empty, or a
  // folder ending in "/") gets NomeDLLPadrao appended to its folder.
  const std::string& NomeDLL() const { return FNomeDLL; }
  void SetNomeDLL(std::string_view AValue);
  // The library file name used when NomeDLL names none.
  std::string NomeDLLPadrao = "libsat.so";

  // The linked MF-e integrator client, or none; cleared when it goes.
  dfe::TOrvoIntegrador* Integrador() const { return FIntegrador; }
  void SetIntegrador(dfe::TOrvoIntegrador* AValue);

  bool Inicializado() const { return FInicializado; }

  // The activation code and the application signature are never kept: each read asks its
  // event again (empty without one).
  std::string codigoDeAtivacao() const;
  std::string signAC() const;
  // The session of the current or last command.
  int32_t numeroSessao() const { return FnumeroSessao; }

  TCFe& CFe() const { return *FCFe; }
  TCFeCanc& CFeCanc() const { return *FCFeCanc; }
  TOrvoSATResposta& Resposta() const { return *FResposta; }
  TOrvoSATStatus& Status() const { return *FStatus; }

  // The document model's folder name, "CFe".
  std::string PrefixoCFe = "CFe";
  std::string GetNomeModeloCFe() const { return PrefixoCFe; }

  // The full name of the sale CF-e's file: the folder CalcPath gives for Pasta, the CF-e's
  // issuer and emission date (created when missing), then NomeArquivo or PrefixoArqCFe and the
  // CF-e's ID, Sufixo and Extensao.
  std::string CalcCFeNomeArq(std::string_view Pasta, std::string_view NomeArquivo = "", std::string_view Sufixo = "",
                             std::string_view Extensao = ".xml");
  // The same for the cancellation: the default name is PrefixoArqCFeCanc and the cancellation's
  // ID, or the digits of its chCanc when it has no ID.
  std::string CalcCFeCancNomeArq(std::string_view Pasta, std::string_view NomeArquivo = "",
                                 std::string_view Sufixo = "", std::string_view Extensao = ".xml");

  // ---- Events ----
  TOrvoSATGetChave OnGetcodigoDeAtivacao;
  TOrvoSATGetChave OnGetsignAC;
  TOrvoSATCalcPath OnCalcPath;

  void Notification(const foundation::TOrvoComponent* AComponent) override;

 protected:
  int32_t FnumeroSessao = 0;
  bool FInicializado = false;

 private:
  std::unique_ptr<TOrvoSATConfig> FConfig;
  std::unique_ptr<TOrvoSATConfigArquivos> FConfigArquivos;
  std::unique_ptr<dfe::TDFeSSL> FSSL;
  std::unique_ptr<TRede> FRede;
  std::unique_ptr<TCFe> FCFe;
  std::unique_ptr<TCFeCanc> FCFeCanc;
  std::unique_ptr<TOrvoSATResposta> FResposta;
  std::unique_ptr<TOrvoSATStatus> FStatus;
  std::unique_ptr<TOrvoSATClass> FSAT;
  TOrvoSATModelo FModelo = TOrvoSATModelo::satNenhum;
  std::string FNomeDLL;
  dfe::TOrvoIntegrador* FIntegrador = nullptr;
};

}  // namespace orvo::sat
