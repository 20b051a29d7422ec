// nfse/providers/speedgov/nfse_provider_speedgov_api.h — SpeedGov's own REST interface for the
// national NFS-e layout: the signed DPS posted as plain XML on one line to the city's address +
// "/v101", the signed event posted to the event address, the situation of a sending asked by its
// protocol ("/v101/protocolo/<protocol>"), replies whose error objects carry SpeedGov's member names
// ("codigo_erro", "mensagem", "detalhes") and a web-server error page ({"Message":…}) turned into an
// error object. Every other service runs as in the national provider, at the national addresses
// the municipality table routes it to.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

using TNFSeW_SpeedGovAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_SpeedGovAPIPropria = TNFSeR_PadraoNacional;

// The national client that answers the status query (the request as built, a GET carrying no
// body, no action) and whose clean-up, after the national one, makes a web-server page
// {"Message":"…"} the national error object with code "E9999" and the page's message.
extern const TAjusteClienteNacional kClienteSpeedGovAPIPropria;
using TOrvoNFSeXWebserviceSpeedGovAPIPropria = TClienteNacional<&kClienteSpeedGovAPIPropria>;

class TOrvoNFSeProviderSpeedGovAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  // The national settings with the situation query offered.
  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // "application/xml; charset=utf-8" for the emission, "application/json" for every other call.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The DPS (path "/v101") and the event (no path) as plain XML on one line, by POST.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // GET "/v101/protocolo/<protocol>"; without a protocol "X101" and nothing sent.
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  // The national message lists, with SpeedGov's items ("codigo_erro", "mensagem", "detalhes")
  // beside the national ones ("codigo", "descricao", "complemento").
  void LerListaMensagensJson(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                             const std::string& AListaErros = "Erros") override;
};

// A reply holding SpeedGov's error objects ("codigo_erro") as the object {"Erros": <reply>}; any
// other reply unchanged.
std::string EnvolverErrosSpeedGov(const std::string& AResposta);

}  // namespace orvo::nfse
