// nfse/providers/publicsoft/nfse_provider_publicsoft.h — the PublicSoft provider: the ABRASF 2.03
// messages posted as plain XML ("application/xml") to the service address followed by each
// operation's own path under "/api/".
//
// Every request names the city by the header "codigoCidade" (the web-service password field of
// the issuer carries the city code), carries "token" (the municipality's access key on the token
// request, the last token obtained on every other one) and, in production only, "producao: true".
// The token comes from "/api/gerar-token" as the first "Mensagem" of the reply; a reply that
// mentions an error, or holds no token at all, is read as the layout's message list, never kept
// as an empty token.
//
// The path is state of one call: each request builder sets it after the layout's request is
// built, and it is put back to empty before every service, so no call goes to the path of the one
// before (the range query, which PublicSoft does not offer, gets no path and is refused by the
// client).
//
// The emission message is PublicSoft's own: in unit generation the root carries no namespace; a
// batch's "LoteRps" carries only its version, the root its namespace after one blank; the caller's
// batch number and registration go in XML-escaped. The batch sent asynchronously begins with the
// XML declaration. Every RPS, the batch, the cancellation, the unit RPS and the substitution are
// signed; the provider validates nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// The family's writer with PublicSoft's options (nfse_provider_publicsoft.cpp): no "Id" element in
// the declaration; the service's and the taker's country codes in five digits ("01058"):
// PublicSoft's published schema takes the BACEN code only at that length.
using TNFSeW_PublicSoft203 = TNFSeW_ABRASFv2;

using TNFSeR_PublicSoft203 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebservicePublicSoft203 : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;

  // The batch sent asynchronously, preceded by the UTF-8 XML declaration.
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  // The token request: its empty message, the access key in "token".
  std::string GerarToken(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // "codigoCidade", "token", then "producao: true" in production only.
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  // Text without tags becomes the layout's message list (an empty code, the text); XML has its
  // entities decoded, its declaration, blanks between tags, line breaks and usual prefixes out.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMSG, bool ATokenDaPrefeitura = false);

  // The header "token" carries the municipality's access key (the token request) instead of the
  // last token obtained.
  bool FSetHeaderTokenPrefeitura = false;
};

class TOrvoNFSeProviderPublicSoft203 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address (refused when the municipality table has none) followed by FpPath,
  // "POST" of "application/xml".
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The token request is never checked against a schema.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

  // An empty request to "/api/gerar-token".
  void MontarPedidoToken(TNFSeGerarTokenResponse& Response) override;
  void EnveloparPedidoToken(TNFSeGerarTokenResponse& Response) override;
  // "X201" for an empty reply; the first "Mensagem" is the token when the reply gives no "Codigo"
  // (a message with its code is a refusal) and it is not empty: else the layout's messages are
  // read (text without tags is one message), and a reply that gave neither a token nor an error
  // is "X213". Anything raised while reading is "X999".
  void LerRespostaToken(TNFSeGerarTokenResponse& Response) override;

  // The path of the call in progress.
  std::string FpPath;

 private:
  // The emission mode of the request being built.
  TmodoEnvio FModoDoPedido = TmodoEnvio::meAutomatico;

 protected:
  void ReiniciarCamposDaChamada() override;
  // The batch carries no Id: its signature covers the whole message (an empty reference), never
  // the first Id found inside it (an RPS's), which would name one element and digest another. In
  // unit generation the RPS goes without the layout's namespace: it is signed without it, so the
  // signature covers the element as the city receives it.
  std::string AssinarTexto(const std::string& AXml, const std::string& AIdDoc, const std::string& ADocElemento,
                           const std::string& AInf, const std::string& AIdAttr) override;
};

}  // namespace orvo::nfse
