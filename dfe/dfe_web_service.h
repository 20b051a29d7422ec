// dfe/dfe_web_service.h — the base of every request a fiscal component sends to a tax service.
// Executar runs the fixed steps: endpoint and service, request body, SOAP 1.2 envelope, saved
// request, transmission (the owner's OnTransmit, else the facade's HTTPS send), reply, log, saved
// reply. With an MF-e integrator linked to the owner, the envelope goes through the integrator
// instead of HTTPS. A failed transmission goes to the owner's OnTransmitError, which may ask for another
// attempt; socket error 10060 always ends as "Connection Time Out".
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace orvo::dfe {

class TOrvoDFe;
class TConfiguracoes;
class TGeradorOpcoes;
class TOrvoXmlWriterOptions;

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
  // ---- Steps, in slot order ----
  // Logs a non-empty line through the owner; with Exibir and WebServices.Visualizar an
  // unhandled line is also shown (a non-interactive build logs only).
  virtual void RegistrarLog(const std::string& Msg, bool Exibir = false);
  // The owner's GerarException.
  virtual void DispararExcecao(const std::string& Msg, const std::exception* E = nullptr);
  virtual void PrepararServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  // Clears the linked integrator and gives it "versaoDados" and "cUF"; the families add the
  // component and method.
  virtual void ParametrizarIntegrador();
  virtual void MontarEnvelopeSoap();
  virtual void GravarEnvio();
  virtual void TransmitirEnvelope();
  virtual bool TratarResposta();
  virtual void GravarResposta();
  virtual void EncerrarServico();
  // Raises "Erro ao obter resposta do webservice." when no reply was extracted.
  virtual void ExigirResposta();
  virtual std::string PrefixoWsdl();
  virtual void AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                               const std::string& infElement, const std::string& MsgErro = "",
                               const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                               const std::string& IdSignature = "");
  virtual std::string MontarMsgLog();
  virtual std::string MontarMsgErro(const std::exception& E);
  virtual std::string MontarCabecalhoSoap();
  virtual std::string GerarVersaoDadosSoap();
  virtual std::string MontarUFSoap();
  // The current time as "yyyymmddhhnnss".
  virtual std::string CarimboArquivo();
  // Whether the owner has an MF-e integrator linked.
  bool TemIntegrador() const;
  // Hand the configuration's writing options (alert template, accent and blank removal,
  // indentation, line-break text) to a generator's / writer's options, and the
  // configuration's time-zone setting to the process-wide one the writers stamp with.
  void CopiarOpcoesGerador(TGeradorOpcoes& AOpcoes);
  void CopiarOpcoesWriter(TOrvoXmlWriterOptions& AOpcoes);
  // Sends the envelope through the linked integrator and takes the reply from its answer.
  void TransmitirPeloIntegrador();
  // The concrete service's class name, for the log and the messages.
  virtual std::string NomeDaClasse() const { return "TDFeWebService"; }

  TOrvoDFe* FPDFeOwner;
  TConfiguracoes* FPConfiguracoes;
  std::string FPCabMsg, FPDadosMsg, FPEnvelopeSoap, FPRetornoWS, FPRetWS, FPMsg, FPURL, FPVersaoServico;
  std::string FPArqEnv, FPArqResp, FPServico, FPSoapAction, FPMimeType, FPAuthorizationHeader;
  bool FPValidateReturnCode = true;
};

}  // namespace orvo::dfe
