// nfse/providers/aspec/nfse_provider_aspec.h — the Aspec provider and its REST client.
//
// Aspec municipalities take one note per request, posted as JSON ("application/json", no path, no
// authorisation header: the issuer's access key travels in the note as "tokenRPS"); no
// certificate, no namespace, no schema. The reply is a JSON array holding one refusal ("msg"), or
// a JSON object with the service's "Message" error (read as Bauhaus reads it), "numeroNFSe",
// "codigoVerificacao" and "msg" ("AMBIENTE DE TESTE" there is a failure). Whatever else comes back
// (an HTML error page, a text that is not JSON) is a failure holding the reply, never a send that
// looks successful.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceAspec : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The reply without its XML declaration, every "\"}\"}" made "\"}}".
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderAspec : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  std::string AjustarTagRps(const std::string& AXml) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
};

}  // namespace orvo::nfse
