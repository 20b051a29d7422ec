// dfe/dfe_web_service.h — the base of every request a fiscal component sends to a tax service.
// Executar runs the fixed steps: endpoint and service, request body, SOAP 1.2 envelope, saved
// request, transmission (the owner's OnTransmit, else the facade's HTTPS send), reply, log, saved
// reply. With an MF-e integrator linked to the owner, the envelope goes through the integrator
// instead of HTTPS. A failed transmission goes to the owner's OnTransmitError, which may ask for another
// attempt; socket error 10060 always ends as "Connection Time Out".
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::dfe {

class TOrvoDFe;
class TConfiguracoes;
class TGeradorOpcoes;
class TOrvoXmlWriterOptions;
class TWebServicesConf;
struct TEsperaIntegrador;

// One pause of a wait that looks again at what it awaits: Espera.Dormir when set (tests count
// them), else a real sleep that a stop request (rtl::InterruptWaits) cuts short; none for 0 ms.
// False when the program is asked to stop before the pause or by its end, whichever pause it is:
// what was to follow it is not done.
bool PausarAteParada(const TEsperaIntegrador& Espera, uint32_t AMilissegundos);

// Polls a batch receipt as every document family does: waits the configuration's
// AguardarConsultaRet, asks, and while `Consultar` answers true (the batch still in process)
// asks again after the retry interval (one second at the least), at most Tentativas() more
// times, each pause through PausarAteParada. False when a stop came by the end of a pause (no
// query follows it) or cut a query short (whatever it raised: the batch stays unconfirmed, and
// whether the service got that query is of no matter); true when the polling ended by itself.
bool ConsultarEnquantoEmProcessamento(const TWebServicesConf& ws, const TEsperaIntegrador& Espera,
                                      const std::function<bool()>& Consultar);

// What a wait of the monitor cut short by its stop ends with: "… interrompida: o monitor está
// sendo encerrado".
inline constexpr const char* kMonitorSendoEncerrado = "o monitor está sendo encerrado";
// " (protocolo <protocol>)" after a batch's mention; nothing for a batch without one.
std::string TrechoDoProtocolo(const std::string& AProtocolo);
// Why the confirmation of a sent batch was not waited for: "Espera pela confirmação do lote <batch>
// interrompida: o monitor está sendo encerrado. O lote foi enviado (protocolo <protocol>) e não foi
// confirmado: nenhuma nota foi registrada; consulte-o depois", so that the shop queries it later.
std::string MensagemDeEsperaDoLoteInterrompida(const std::string& ALote, const std::string& AProtocolo);
// What a request answers when a stop of the program cut it before its reply came: whether the
// service took it is unknown. "Pedido <ao destino> interrompido: o monitor está sendo encerrado. Não
// se sabe se <o destino> o recebeu<what to do next>".
std::string MensagemDoPedidoInterrompido(std::string_view AAoDestino, std::string_view ODestino,
                                         std::string_view AProximoPasso);
// The city's service: "Pedido ao provedor interrompido: … Não se sabe se o provedor o recebeu: o lote
// ou o RPS pode ter sido enviado ou não; consulte-o depois".
std::string MensagemDoPedidoAoProvedorInterrompido();
// The tax authority of NF-e, CT-e and MDF-e: "Pedido à SEFAZ interrompido: … Não se sabe se a SEFAZ o
// recebeu; consulte o documento depois".
std::string MensagemDoPedidoASefazInterrompido();
// Whether a transport failure with the internal code `AInternalErrorCode` is a stop of the program
// cutting the request (net::kErrorInterrupted while rtl::WaitsInterrupted).
bool PedidoInterrompidoPelaParada(int32_t AInternalErrorCode);

// Hand the configuration's writing options (alert template, accent and blank removal,
// indentation, line-break text) to a message writer's options, and the configuration's
// time-zone setting to the process-wide one the writers stamp with: the one copy every writer
// of a fiscal component gets, its web-service requests and its documents alike.
void CopiarOpcoesWriter(TConfiguracoes& AConfiguracoes, TOrvoXmlWriterOptions& AOpcoes);

// ---- What every family's web-service client does around one exchange ----------------------

// Refuses an expired certificate: when the owner's configuration names one (serial number, PFX
// data or PFX file) and asks for the check (VerificarValidade), a certificate whose expiry lies
// before now raises EOrvoDFeException "Data de Validade do Certificado já expirou: DD/MM/YYYY".
void ConferirValidadeCertificado(TOrvoDFe& AOwner);

// How a transmission ended: answered, or failed and swallowed by the owner's OnTransmitError.
enum class TFimTransmissao { ftRespondida, ftTratada };
// One exchange under the owner's events. Each attempt empties Resposta and both codes, then
// calls the owner's OnTransmit when set (a non-zero internal code afterwards raises "Erro ao
// Transmitir"), else `Trocar`, which sends Dados, fills Resposta and reports the HTTP status and
// the internal error code. A failure goes to the owner's OnTransmitError with the codes:
// Retentar runs another attempt; Tratado alone ends the exchange as ftTratada with whatever
// Resposta holds; neither lets the failure through. `AposFalha`, when given, sees the codes of
// every failure right after OnTransmitError and may raise an error of its own instead.
TFimTransmissao TransmitirComEventos(TOrvoDFe& AOwner, const std::string& Dados, const std::string& URL,
                                     const std::string& SoapAction, const std::string& MimeType,
                                     std::string& Resposta,
                                     const std::function<void(int32_t& HTTPResultCode, int32_t& InternalErrorCode)>& Trocar,
                                     const std::function<void(int32_t HTTPResultCode, int32_t InternalErrorCode)>& AposFalha = {});

class TDFeWebService {
 public:
  explicit TDFeWebService(TOrvoDFe* AOwner);
  virtual ~TDFeWebService() = default;
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // Empties the request body, the replies and the message, and clears a linked integrator.
  virtual void Clear();
  // The template: true when the reply was read (TratarResposta's result).
  virtual bool Executar();

  std::string SoapVersion = "soap12";
  std::string SoapEnvelopeAtributtes =
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
  std::string HeaderElement = "nfeCabecMsg";  // empty: no SOAP header
  std::string BodyElement = "nfeDadosMsg";

  const std::string& CabMsg() const { return FPCabMsg; }
  const std::string& DadosMsg() const { return FPDadosMsg; }
  const std::string& EnvelopeSoap() const { return FPEnvelopeSoap; }
  const std::string& RetornoWS() const { return FPRetornoWS; }
  const std::string& RetWS() const { return FPRetWS; }
  const std::string& Msg() const { return FPMsg; }
  const std::string& URL() const { return FPURL; }
  const std::string& VersaoServico() const { return FPVersaoServico; }
  const std::string& ArqEnv() const { return FPArqEnv; }
  const std::string& ArqResp() const { return FPArqResp; }
  const std::string& Servico() const { return FPServico; }
  const std::string& SoapAction() const { return FPSoapAction; }
  const std::string& MimeType() const { return FPMimeType; }
  const std::string& AuthorizationHeader() const { return FPAuthorizationHeader; }
  bool ValidateReturnCode() const { return FPValidateReturnCode; }

 protected:
  // ---- Extension points ----
  // A service of a family overrides the steps below; Executar calls them in this order:
  // RegistrarLog("Inicio ...") → PrepararServico (Clear, DefinirURL, DefinirServicoEAction) →
  // DefinirDadosMsg → ParametrizarIntegrador (only with an integrator linked) →
  // MontarEnvelopeSoap (MontarCabecalhoSoap when HeaderElement is set) → GravarEnvio →
  // TransmitirEnvelope → TratarResposta → MontarMsgLog → RegistrarLog → GravarResposta →
  // EncerrarServico. EncerrarServico runs whatever happens once DefinirDadosMsg is reached;
  // an error of PrepararServico leaves without it. Each step's comment names the fields it
  // reads and writes; an override that calls Base::Step keeps the base's part of that list.
  // Every step reaches the owner (FPDFeOwner) for its log, its errors and its files.

  // Logs a non-empty line through the owner; with Exibir and WebServices.Visualizar an
  // unhandled line is also shown (a non-interactive build logs only).
  // Reads FPDFeOwner; writes no field.
  virtual void RegistrarLog(const std::string& Msg, bool Exibir = false);
  // The owner's GerarException: it logs "ERRO: " + Msg and raises, unless the log handler
  // set Tratado, in which case the step goes on with what it has.
  // Reads FPDFeOwner; writes no field.
  virtual void DispararExcecao(const std::string& Msg, const std::exception* E = nullptr);
  // Clear, DefinirURL, DefinirServicoEAction; an empty FPURL, FPServico or FPSoapAction is
  // reported through DispararExcecao; a FPSoapAction of "*" (a service without action)
  // becomes empty.
  // Reads FPURL, FPServico, FPSoapAction; writes FPSoapAction (and what Clear and the two
  // steps write).
  virtual void PrepararServico();
  // Must set the service namespace and the SOAP action ("*" for none).
  // Writes FPServico, FPSoapAction. The base empties both and reports "DefinirServicoEAction
  // não implementado para: " + the class name.
  virtual void DefinirServicoEAction();
  // Must set the endpoint; may set the layout version here or in DefinirDadosMsg.
  // Writes FPURL (and FPVersaoServico). The base reports "DefinirURL não implementado para: ".
  virtual void DefinirURL();
  // Must build the request body (AssinarDadosMsg signs it into FPDadosMsg).
  // Writes FPDadosMsg. The base empties it and reports "DefinirDadosMsg não implementado
  // para: ". The settings the later steps read (FPVersaoServico, FPArqEnv, FPArqResp,
  // FPMimeType, FPAuthorizationHeader, FPValidateReturnCode) are set here or in an earlier
  // step; Clear leaves them as they are.
  virtual void DefinirDadosMsg();
  // Clears the linked integrator and gives it "versaoDados" and "cUF"; the families add the
  // component and method.
  // Reads FPDFeOwner (its integrator), FPVersaoServico, FPConfiguracoes (WebServices.UFCodigo);
  // writes no field.
  virtual void ParametrizarIntegrador();
  // Wraps the body in the envelope: SoapVersion, SoapEnvelopeAtributtes, HeaderElement (with
  // MontarCabecalhoSoap inside) and BodyElement, both elements in the FPServico namespace.
  // Reads FPServico, FPDadosMsg and the four public envelope settings; writes FPEnvelopeSoap.
  virtual void MontarEnvelopeSoap();
  // Saves the request as "<stamp>-<FPArqEnv>.xml" (Geral.Salvar) and the envelope as
  // "<stamp>-<FPArqEnv>-soap.xml" (WebServices.Salvar); nothing when FPArqEnv is empty.
  // Reads FPArqEnv, FPDadosMsg, FPEnvelopeSoap, FPConfiguracoes; writes no field.
  virtual void GravarEnvio();
  // Refuses an expired certificate (when the configuration asks), makes the envelope UTF-8
  // (unless signed or not XML), then sends it through the owner's OnTransmit, else the
  // linked integrator, else the facade's HTTPS client; OnTransmitError may ask for another
  // attempt or swallow the error (FPRetornoWS then stays empty).
  // Reads FPConfiguracoes (Certificados), FPMimeType, FPURL, FPSoapAction,
  // FPAuthorizationHeader, FPValidateReturnCode; writes FPEnvelopeSoap (made UTF-8),
  // FPRetornoWS (the raw reply) and empties FPRetWS.
  virtual void TransmitirEnvelope();
  // What TransmitirEnvelope raises when a stop of the program cut the request before its reply
  // came, instead of the transport's error. The base names the tax authority
  // (MensagemDoPedidoASefazInterrompido); reads no field.
  virtual std::string MensagemDaParadaNoPedido() const;
  // Must read the raw reply: the extracted reply into FPRetWS (a service calls
  // ExigirResposta to raise when it stays empty), the outcome text for the user into FPMsg,
  // the results into the service's own fields; true when the reply was read (Executar's
  // result).
  // Reads FPRetornoWS; writes FPRetWS, FPMsg. The base reports "TratarResposta não
  // implementado para: " and gives false.
  virtual bool TratarResposta();
  // Saves the extracted reply as "<stamp>-<FPArqResp>.xml" (Geral.Salvar) and the raw reply
  // as "<stamp>-<FPArqResp>-soap.xml" (WebServices.Salvar); nothing when FPArqResp is
  // empty. Runs after a failed transmission too.
  // Reads FPArqResp, FPRetWS, FPRetornoWS, FPConfiguracoes; writes no field.
  virtual void GravarResposta();
  // The last step, run whatever happened once DefinirDadosMsg was reached. The base does
  // nothing; reads and writes no field.
  virtual void EncerrarServico();
  // Raises "Erro ao obter resposta do webservice." (followed by CR LF and the raw reply
  // when there is one) when no reply was extracted.
  // Reads FPRetWS, FPRetornoWS; writes no field.
  virtual void ExigirResposta();
  // The common start of the service namespaces: the owner's namespace URI + "/wsdl/".
  // Reads FPDFeOwner; writes no field.
  virtual std::string PrefixoWsdl();
  // Signs the XML with the facade and makes it the request body; an error is reported
  // through DispararExcecao as MsgErro, CR LF and the error's message.
  // Reads FPDFeOwner (its facade); writes FPDadosMsg.
  virtual void AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                               const std::string& infElement, const std::string& MsgErro = "",
                               const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                               const std::string& IdSignature = "");
  // The line logged (with Exibir) after the transmission, whether it succeeded or not;
  // typically made of FPMsg and the service's results. The base gives "" (nothing logged);
  // reads no field.
  virtual std::string MontarMsgLog();
  // The message for an error of the transmission part (TransmitirEnvelope to GravarResposta)
  // that is no EOrvoDFeException; Executar then gives false. The base gives "" (the error's
  // own message is used); reads no field.
  virtual std::string MontarMsgErro(const std::exception& E);
  // The content of the header element: MontarUFSoap followed by GerarVersaoDadosSoap.
  // Reads and writes no field itself.
  virtual std::string MontarCabecalhoSoap();
  // The version part of the header, typically from FPVersaoServico. The base reports
  // "GerarVersaoDadosSoap não implementado para: " and gives "".
  virtual std::string GerarVersaoDadosSoap();
  // "<cUF>" + the configured state code + "</cUF>".
  // Reads FPConfiguracoes (WebServices.UFCodigo); writes no field.
  virtual std::string MontarUFSoap();
  // The time of the exchange as "yyyymmddhhnnss", in front of the saved file names: taken
  // once per exchange (Clear forgets it), so a request and its reply share it even when a
  // second boundary falls between them.
  virtual std::string CarimboArquivo();
  // Whether the owner has an MF-e integrator linked. Reads FPDFeOwner.
  bool TemIntegrador() const;
  // Hand the configuration's writing options (alert template, accent and blank removal,
  // indentation, line-break text) to a generator's / writer's options, and the
  // configuration's time-zone setting to the process-wide one the writers stamp with.
  // Read FPConfiguracoes; write no field.
  void CopiarOpcoesGerador(TGeradorOpcoes& AOpcoes);
  void CopiarOpcoesWriter(TOrvoXmlWriterOptions& AOpcoes);
  // Sends the envelope through the linked integrator and takes the reply from its answer.
  // Reads FPDFeOwner (its integrator), FPEnvelopeSoap; writes FPRetornoWS.
  void TransmitirPeloIntegrador();
  // The concrete service's class name, for the log and the messages.
  virtual std::string NomeDaClasse() const { return "TDFeWebService"; }

  // ---- Fields the steps share (each read through the public getter of its name) ----
  TOrvoDFe* FPDFeOwner;             // the component the request is for; never owned
  TConfiguracoes* FPConfiguracoes;  // the owner's configuration; null without an owner
  std::string FPCabMsg;             // header text kept for the services; the base never uses it
  std::string FPDadosMsg;           // request body: DefinirDadosMsg / AssinarDadosMsg
  // What the saved message file holds when the body goes compressed (the document before it was
  // zipped and Base64-encoded), so that a file named ".xml" holds XML; empty: the body itself.
  std::string FPDadosMsgArquivo;
  std::string FPEnvelopeSoap;       // the envelope as sent: MontarEnvelopeSoap, TransmitirEnvelope
  std::string FPRetornoWS;          // the raw reply: TransmitirEnvelope
  std::string FPRetWS;              // the extracted reply: TratarResposta
  std::string FPMsg;                // outcome text for the user: TratarResposta
  std::string FPURL;                // endpoint: DefinirURL
  std::string FPVersaoServico;      // layout version of the service: DefinirURL or DefinirDadosMsg
  std::string FPArqEnv, FPArqResp;  // name stems of the saved request and reply; empty: not saved
  std::string FPCarimbo;            // the exchange's time stamp: CarimboArquivo, emptied by Clear
  std::string FPServico;            // service namespace: DefinirServicoEAction
  std::string FPSoapAction;         // SOAP action: DefinirServicoEAction ("*": none)
  std::string FPMimeType;           // request content type; empty: the facade chooses
  std::string FPAuthorizationHeader;  // HTTP Authorization header value, when a service needs one
  std::vector<std::string> FPCabecalhosHttp;  // more request header lines ("Name: value"), when a service needs them
  bool FPValidateReturnCode = true;   // the facade treats an HTTP error status as a failure
  // Clear (at the start of every run, through PrepararServico) empties FPDadosMsg,
  // FPRetornoWS, FPRetWS and FPMsg; the other fields keep what the service set.
};

}  // namespace orvo::dfe
