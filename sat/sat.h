// sat/sat.h — the SAT component: the one object through which the program talks to a SAT fiscal
// device (or to the MF-e through its integrator program). It owns the device object of the
// chosen model, its settings, the CF-e and cancellation of the last command, the device's
// network configuration and the parsed reply and status; it names the files the CF-e are saved
// in.
//
// Every device operation is one command: the begin step draws a session number and logs the
// command, the device (or a host's event) is called, and the end step, which runs also when the
// call fails, parses the pipe-separated reply and checks that it belongs to the session sent.
// With ValidarNumeroSessaoResposta, a reply of another session makes the component ask the
// device for the session it sent (a nested ConsultarNumeroSessao), up to
// NumeroTentativasValidarSessao times. Replies that carry a CF-e, a cancellation, the status or
// the device's log are decoded into the component.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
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
namespace orvo::foundation {
class TOrvoMail;
}  // namespace orvo::foundation

namespace orvo::sat {

class TOrvoSATExtratoClass;

// The network configuration as the log shows it: the Wi-Fi key and the PPPoE and proxy
// passwords masked; the device receives them unchanged.
std::string RedeParaLog(const std::string& AXml);

// A host's answer to the activation code or the application signature.
using TOrvoSATGetChave = std::function<void(std::string& Chave)>;
// A host's change to the folder of a file: the folder (in-out), the CNPJ and the date.
using TOrvoSATCalcPath = std::function<void(std::string& APath, const std::string& ACNPJ, TDateTime AData)>;
// A host's answer in the device's place: the data sent and the reply (in-out; left empty, the
// device is called).
using TOrvoSATCommandEvent = std::function<void(const std::string& ADados, std::string& ARetorno)>;
using TOrvoSATRetornoEvent = std::function<void(std::string& ARetorno)>;
using TOrvoSATMensagemEvent = std::function<void(int32_t ACod, const std::string& AMensagem)>;
using TOrvoSATNumeroSessaoEvent = std::function<void(int32_t& NumeroSessao)>;
class TOrvoSAT;
using TOrvoSATNotifyEvent = std::function<void(TOrvoSAT& Sender)>;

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

  // ---- Life cycle ----
  // Binds the device (the library drivers load their library), seeds the session numbers and,
  // when Config.infCFe_versaoDadosEnt is 0 or less, adopts the layout version the device
  // reports. Fails for satNenhum ("Modelo de SAT não definido"). Does nothing when initialised.
  void Inicializar();
  // Frees the device's library and clears Status, Resposta and Rede. Does nothing when not
  // initialised.
  void DesInicializar();
  bool Inicializado() const { return FInicializado; }
  void SetInicializado(bool AValue) { AValue ? Inicializar() : DesInicializar(); }

  bool ValidarNumeroSessaoResposta = false;
  int32_t NumeroTentativasValidarSessao = 1;
  // The command log file; empty writes none.
  std::string ArqLOG;

  // The linked e-mail component, or none; cleared when it goes.
  foundation::TOrvoMail* MAIL() const { return FMAIL; }
  void SetMAIL(foundation::TOrvoMail* AValue);
  // The linked CF-e receipt, or none. Linking ties both ways (the receipt names this component);
  // cleared when it goes.
  TOrvoSATExtratoClass* Extrato() const { return FExtrato; }
  void SetExtrato(TOrvoSATExtratoClass* AValue);

  // Makes the session numbers a fixed sequence from here on (tests); Inicializar seeds them
  // from the clock.
  void SemearNumeroSessao(uint64_t ASemente) { FGeradorSessao.seed(ASemente); }

  // The activation code and the application signature are never kept: each read asks its
  // event again (empty without one).
  std::string codigoDeAtivacao() const;
  std::string signAC() const;
  // The session of the current or last command.
  int32_t numeroSessao() const { return FnumeroSessao; }

  // The text of the last reply, and whether a command is waiting for one.
  const std::string& RespostaComando() const { return FRespostaComando; }
  bool AguardandoResposta() const { return FAguardandoResposta; }

  TCFe& CFe() const { return *FCFe; }
  TCFeCanc& CFeCanc() const { return *FCFeCanc; }
  TOrvoSATResposta& Resposta() const { return *FResposta; }
  TOrvoSATStatus& Status() const { return *FStatus; }

  TLoteCFeCollection& LoteCFe() const { return *FLoteCFe; }
  TLoteCFeCancCollection& LoteCFeCanc() const { return *FLoteCFeCanc; }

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

  // ---- Documents ----
  // Clears the CF-e (the component's when none is given) and fills what the settings fix: the
  // software house, environment, till, application signature, model 59, the issuer and the
  // sale-data version.
  void InicializaCFe(TCFe* ACFe = nullptr);
  // Fills CFeCanc from CFe: version, the key to cancel ("CFe" and the sale's ID), emission
  // date and time, software house, signature, till and buyer.
  void CFe2CFeCanc();
  // The layout version the device reports (its status query); fails when the query fails, the
  // version cannot be read, or it is below VersaoLayout (when above 0).
  double VerificarVersaoSAT(double VersaoLayout = 0);
  // Reads a batch file of CF-e ("<LoteCFe>") or, without one, of cancellations
  // ("<LoteCFeCanc>") into LoteCFe or LoteCFeCanc (both emptied first). False when neither
  // opening tag is there. With AGravarXml each document's text is also written, as read, to
  // the file its key names in PastaCFeVenda (PastaCFeCancelamento); the component's CFe
  // (CFeCanc) is then left holding only the naming fields of the last one.
  bool LerLoteCFe(const std::string& AFileName, bool AGravarXml = false);
  // Validates sale data against Config.ArqSchema through the security facade; never reaches
  // the device.
  bool ValidarDadosVenda(const std::string& dadosVenda, std::string& MsgErro);

  // The component's CFe as INI text (GerarCFeIni of sat/qzd_cfe_ini.h).
  std::string GerarCFeIni() const;

  // ---- Receipt and e-mail ----
  // Hand the component's CFe (and CFeCanc) to the linked receipt.
  void ImprimirExtrato();
  void ImprimirExtratoResumido();
  void ImprimirExtratoCancelamento();
  // Sends a mail through the linked mail component: the message as body and, without its
  // tags, as the alternative body; StreamCFe (when given) attached as NomeArq; the files of
  // Anexos attached; the addresses of sCC copied.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::string* StreamCFe,
                   const rtl::TStringList* Anexos, const rtl::TStringList* sCC, const rtl::TStringList* sMensagem,
                   const std::string& NomeArq);
  // The same with the current CF-e's XML attached as "AD" + key + ".xml".
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* Anexos = nullptr,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* sMensagem = nullptr);

  // ---- Command framing ----
  // Draws the session number (uniform 0 to 999998; OnGetNumeroSessao may replace it).
  int32_t GerarnumeroSessao();
  void IniciaComando();
  // Ends the command with the raw reply (bytes in Config.PaginaDeCodigo); returns its text.
  std::string FinalizaComando(const std::string& ARetorno);
  // One log line: OnGravarLog first, then ArqLOG unless the handler took it.
  void DoLog(const std::string& AString);
  // Runs the call after the begin step and before the end step, which gets the call's raw
  // reply and runs also when the call fails; the first failure reaches the caller after it.
  std::string ExecutarComando(const std::function<std::string()>& AChamada);

  // ---- Device operations: each returns the reply text and leaves it parsed in Resposta ----
  std::string AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF);
  std::string AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs);
  std::string AtualizarSoftwareSAT();
  std::string BloquearSAT();
  std::string DesbloquearSAT();
  std::string ComunicarCertificadoICPBRASIL(const std::string& certificado);
  // Non-empty data are loaded into Rede first; empty data are replaced by Rede's XML. The log
  // shows the network passwords masked.
  std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao = "");
  std::string ConsultarSAT();
  // Code 10000 fills Status and the network fields of Rede.
  std::string ConsultarStatusOperacional();
  // A CF-e (6000) or cancellation (7000) in the reply is decoded.
  std::string ConsultarNumeroSessao(int32_t cNumeroDeSessao);
  std::string ConsultarUltimaSessaoFiscal();
  // The sale data (trimmed, made to declare UTF-8), or, without arguments, CFe's sale data. A
  // 6000 reply's CF-e is loaded into CFe.
  std::string EnviarDadosVenda(const std::string& dadosVenda);
  std::string EnviarDadosVenda();
  // The key and data of the cancellation, or, without arguments, those built from CFe. A 7000
  // reply's cancellation is loaded into CFeCanc.
  std::string CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento);
  std::string CancelarUltimaVenda();
  // The data go as given; a 9000 reply's test CF-e is loaded into CFe.
  std::string TesteFimAFim(const std::string& dadosVenda);
  // The log shows both codes masked.
  std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                     const std::string& novoCodigo);
  // The device's log (code 15000) replaces the stream's content, fills the list, or is saved
  // to the file ("Nome para Arquivo de Log não especificado" for an empty name).
  void ExtrairLogs(std::stringstream& AStream);
  void ExtrairLogs(rtl::TStringList& AStringList);
  void ExtrairLogs(const std::string& AArquivo);

  // The CF-e of a 6000 reply (field 7) into CFe, saved when SalvarCFe. A field that is not
  // Base64 or a document without its access key is taken as nothing: CFe stays as it was,
  // nothing is saved, and the answer is why (logged); empty when the CF-e was taken.
  std::string DecodificaRetorno6000();
  // The cancellation of a 7000 reply (field 7) into CFeCanc, saved when SalvarCFeCanc; taken
  // only when readable, as above, and, given the key of the CF-e cancelled, only when it cancels
  // that CF-e.
  std::string DecodificaRetorno7000(std::string_view AChaveCancelada = "");

  // ---- Events ----
  TOrvoSATGetChave OnGetcodigoDeAtivacao;
  TOrvoSATGetChave OnGetsignAC;
  TOrvoSATCalcPath OnCalcPath;
  foundation::TOrvoGravarLog OnGravarLog;
  TOrvoSATNumeroSessaoEvent OnGetNumeroSessao;
  TOrvoSATNotifyEvent OnAguardandoRespostaChange;
  TOrvoSATCommandEvent OnEnviarDadosVenda;
  TOrvoSATCommandEvent OnCancelarUltimaVenda;
  TOrvoSATCommandEvent OnConsultarNumeroSessao;  // ADados: the session asked, in decimal
  TOrvoSATRetornoEvent OnConsultaStatusOperacional;
  TOrvoSATRetornoEvent OnExtrairLogs;
  TOrvoSATRetornoEvent OnConsultarSAT;
  TOrvoSATRetornoEvent OnConsultarUltimaSessaoFiscal;
  TOrvoSATMensagemEvent OnMensagemSEFAZ;

  void Notification(const foundation::TOrvoComponent* AComponent) override;

 protected:
  int32_t FnumeroSessao = 0;
  bool FInicializado = false;

 private:
  void SetAguardandoResposta(bool AValue);
  // The reply's field at the index; raises EOrvoSATErro naming the operation when the reply
  // has no such field.
  const std::string& CampoDaResposta(int AIndice, std::string_view AOperacao) const;
  // The raw reply as text, read in Config.PaginaDeCodigo.
  std::string TextoDaResposta(const std::string& ARetorno) const;
  // The name of a request sent: PrefixoArqCFe, the time "YYYYMMDDHHNNSS", "-" and the session.
  std::string NomeArquivoEnvio();
  void GravarEnvio(const std::string& AArquivo, const std::string& ADados, const std::string& ATexto);

  std::string ComandoLog;
  int32_t ErrosSessaoCount = 0;
  int32_t SessaoAVerificar = 0;
  std::string FRespostaComando;
  bool FAguardandoResposta = false;
  std::mt19937 FGeradorSessao;
  foundation::TOrvoMail* FMAIL = nullptr;
  TOrvoSATExtratoClass* FExtrato = nullptr;
  std::unique_ptr<TLoteCFeCollection> FLoteCFe;
  std::unique_ptr<TLoteCFeCancCollection> FLoteCFeCanc;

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
