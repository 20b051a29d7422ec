// nfse/providers/eiss/nfse_provider_eiss.h — the eISS provider and its REST client.
//
// eISS municipalities hand out an access token (POST ".../Api/Integracao/Token" with the issuer's
// access key, CNPJ and municipality code as a JSON object) and take batches of up to 50 notes
// (POST ".../Api/Importacao/NotaFiscal/Prestador") whose body is the Base64 of the Windows-1252
// bytes of {"Notas":[<note>,<note>…]} without line breaks, with "Authorization: Bearer <the last
// token>", "Connection: keep-alive" and "Accept: */*"; the token request carries none of these.
// A send before any token goes with "Bearer " and nothing after it. Each call sets its own path,
// method and content type. No certificate, no namespace, no schema.
//
// The token body is built by the JSON writer, so a key holding a quote or a backslash arrives
// whole. Replies: a token reply that is not a JSON object is the token, an empty one an error
// ("X213"); a JSON "message" is an error ("X999"); the send's "{}" is success, and a send reply
// that is not a JSON object (an error page) is a failure holding its text.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceeISS : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarToken(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The send's bearer token and connection headers; nothing for the token request.
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  // The reply as UTF-8 (empty when it is not), without its XML declaration, "<br>" forms and
  // line breaks, every "\"}\"}" made "\"}}".
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(TMetodo AMetodo, const std::string& AMSG);
  TMetodo FpMetodo = TMetodo::tmRecepcionar;
};

class TOrvoNFSeProvidereISS : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The note followed by a comma.
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoToken(TNFSeGerarTokenResponse& Response) override;
  void LerRespostaToken(TNFSeGerarTokenResponse& Response) override;
};

}  // namespace orvo::nfse
