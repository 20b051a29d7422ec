// nfse/providers/webfisco/nfse_provider_webfisco.h — the WebFisco provider and its web service.
//
// WebFisco municipalities send one RPS per call ("EnvNfe"), query an NFS-e by its RPS number or by
// its own number ("ConsultaNfe", "tipo" 2 or 1) and cancel an NFS-e ("CancelaNfe"). The service is
// SOAP 1.1 without a client certificate; each message goes bare in the SOAP Body (no operation
// element around it), the envelope declaring the "xsi" and "xsd" prefixes the fields' type
// attributes use; the SOAP action is the system's base address followed by the operation's path.
// The user and password travel inside every message; the copies saved with the notes (the RPS
// file, the request message and its envelope) show the password masked, only the wire carries it.
//
// Every reply is "<Operation>Response/return/item" with the status text in "okk": "OK" exactly is
// a success, any other text one error holding it. A cancellation answered with anything but a link
// is a failure carrying the reply text; a query stores the NFS-e only when it succeeded.
//
// Facundo and FGMaiss (and systems derived later) run the same service on their own hosts: the
// same classes made with another base address of the actions (their rows, TLinhaWebFisco).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The base address of WebFisco's SOAP actions.
inline constexpr const char* kSoapActionURLWebFisco = "https://www.webfiscotecnologia.com.br/issqn/wservice/";

// A system running the service: the base address of its SOAP actions.
struct TLinhaWebFisco {
  std::string_view BaseDasAcoes;
};
inline constexpr TLinhaWebFisco kLinhaWebFisco{kSoapActionURLWebFisco};

// The copy of a WebFisco message or envelope with the content of every "pass" element masked;
// the text unchanged when it has none or they are empty.
std::string SemSenhaWebFisco(const std::string& ATexto);

class TOrvoNFSeXWebserviceWebFisco : public TOrvoNFSeXWebserviceSoap11 {
 public:
  TOrvoNFSeXWebserviceWebFisco(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                               const std::string& AMethod, const std::string& AMimeType,
                               std::string_view ABaseDasAcoes = kSoapActionURLWebFisco);

  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

  // The base address that begins every SOAP action of the system.
  const std::string& SoapActionURL() const { return FBaseDasAcoes; }
  // The send's path: the production one for environment code 1, else the homologation one.
  std::string SoapAction() const;

 protected:
  // The envelope as sent; the copy saved has the password masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;

 private:
  std::string Requisitar(const std::string& AAcao, const std::string& AMensagem);

  std::string FBaseDasAcoes;
};

using TOrvoNFSeXWebserviceWebFisco101 = TOrvoNFSeXWebserviceWebFisco;

class TOrvoNFSeProviderWebFisco : public TOrvoNFSeProviderProprio {
 public:
  // The system of the row ALinha (WebFisco's own by default).
  explicit TOrvoNFSeProviderWebFisco(TOrvoNFSeX* AOwner, const TLinhaWebFisco& ALinha = kLinhaWebFisco)
      : TOrvoNFSeProviderProprio(AOwner), FLinha(ALinha) {}

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The "EnvNfe" keeps its own tag.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  // The keys every later query of the note needs (ConferirCredenciais) are checked before the RPS
  // goes: an RPS the city took could not be had back without them, nor sent again.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // The bare "EnvNfe" document: no wrapping element.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X102", "X130", "X119", "X120", "X133": the first missing value; else "ConsultaNfe", "tipo" 2.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X134", "X110", then the four of the query; the RPS number wins over the NFS-e number.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "X108", then the four of the query; else "ConsultaNfe", "tipo" 1.
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  // Every message element under the parent (the root without one) as an error: its "Codigo" and
  // "Descricao", the element's own text when it has no description.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
  // The RPS file is saved with the password masked; the note keeps the document it sends.
  void GravarArquivoRps(TNotaFiscal& ANota) override;

 private:
  // The credentials' checks shared by the query and the cancellation (after their own).
  bool ConferirCredenciais(TNFSeWebserviceResponse& Response);
  // "<AOperacao>" with the credentials, "ctr" and "tipo", then AExtra.
  std::string MensagemComCredenciais(const char* AOperacao, const std::string& ACtr, const char* ATipo,
                                     const std::string& AExtra = "");
  // The query reply into the response; the NFS-e stored and saved only when it succeeded.
  void LerRespostaConsulta(TNFSeWebserviceResponse& Response);

  const TLinhaWebFisco& FLinha;
};

// Layout 1.01 is the same provider serving that version: one service per note, the tax reform's
// groups, its version's document (TNFSeW_WebFisco101).
using TOrvoNFSeProviderWebFisco101 = TOrvoNFSeProviderWebFisco;

}  // namespace orvo::nfse
