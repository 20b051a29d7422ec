// nfse/providers/smarapd/nfse_provider_smarapd.h — the SmarAPD provider (own layout, version 1.00)
// and its web service.
//
// Batches of "nfd" RPS go asynchronously inside "tbnfd", signed over the whole document; the
// receipt code fetches the batch's NFS-e; a note can be cancelled (signed too) and its
// authenticity link asked for. Every request is an element of the service namespace (prefix
// "sil") declared on itself, in a SOAP 1.1 body with an empty action; the user goes in the body as
// the web-service user and the Base64 SHA-1 of the upper-cased password's Windows-1252 bytes (so
// the password's letter case does not matter), and the documents go escaped. The copies of the
// requests saved with the notes show that digest masked; only the wire carries it.
//
// The city publishes no schema for the query, the link and the cancellation, and its batch schema
// does not describe the batch it takes: nothing is validated here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "nfse/providers/smarapd/nfse_r_smarapd.h"
#include "nfse/providers/smarapd/nfse_w_smarapd.h"

namespace orvo::nfse {

struct TEmitenteConfNFSe;

// The service's namespace, bound to "sil".
inline constexpr const char* kSmarAPDNameSpace = "http://webservice.smarapd.com.br/";

// "<cpfUsuario>" + the user (escaped) + "</cpfUsuario><hashSenha>" + Base64(SHA-1 of the
// upper-cased password in Windows-1252) + "</hashSenha>".
std::string DadosUsuarioSmarAPD(const TEmitenteConfNFSe& AEmitente);

class TOrvoNFSeXWebserviceSmarAPD : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceSmarAPD(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                              const std::string& AMethod, const std::string& AMimeType);

  const std::string& DadosUsuario() const { return FDadosUsuario; }

 protected:
  // The user data (all but the link query) before the document, escaped in "nfd" or "recibo"
  // (the query also names the issuer's registration); the link query's fields as they are.
  std::string ElementoDaOperacao(const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                                 const std::string& ACabecalho, const std::string& AMensagem) override;
  // The envelope as sent; the copy saved with the note has the password digest masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
  // The Body's content, line breaks out, each "tag &lt;name&gt;" made "tag [name]" (a name the
  // city quotes in a message would otherwise become markup), the entities decoded, the
  // declaration and the blanks between tags out.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string FDadosUsuario;
};

class TOrvoNFSeProviderSmarAPD : public TProvedorDeClasses<TOrvoNFSeProviderProprio, TNFSeW_SmarAPD, TNFSeR_SmarAPD,
                                                           TOrvoNFSeXWebserviceSmarAPD> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The batch of the component's notes; a note whose RPS series (or, in a note without its NFS-e
  // number, whose RPS number) is no whole number, which the city's "codseriedocumento" and
  // "codigoseriert" (and "numerort") take alone, is refused first with "X800" naming the field
  // and its value, nothing built or sent.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // "<nfd>" + the content of the RPS's "nfd" element + "</nfd>": no namespace declaration.
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // "<tbnfd>" + the batch's "nfd" elements + "</tbnfd>".
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  // The batch service; a receipt the city marks "Sucesso" "N" stays a failure even without
  // messages (the service's steps would otherwise take a reply without errors as a success).
  void Emite() override;
  // "recibo/codrecibo" the protocol; "Sucesso" "N" a failure even without messages.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "X101" without the receipt code.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // Each "tbnfd" holding an NFS-e stored in the note of its RPS (a new note for an unknown RPS)
  // and saved, in reply order; none: "X203".
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // "X108", "X112": the first missing value.
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  // The link; the protocol the 12 characters after "&chave=" (in any letter case).
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  // "X108", "X110": the first missing value; the date is the day of the request.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // Each "return" of the root: a text with "Erro:" one error (the inner "return"'s text, else its
  // own), else "Codigo" and "Descricao" when both are given.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  bool FReciboRecusado = false;
};

}  // namespace orvo::nfse
