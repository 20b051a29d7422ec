// nfse/providers/speedgov/nfse_provider_speedgov.h — the SpeedGov provider on ABRASF 1.00 and its
// web-service client.
//
// The requests carry no client certificate; the batch and the cancellation are signed, the single
// RPS is not. Every message is in SpeedGov's own namespace (its schema base + "/<schema file>"),
// the RPS inside the batch keeps the layout's; the children the city reads unqualified carry the
// empty namespace declaration (` xmlns=""`): "LoteRps" ahead of its Id, "Prestador" and
// "Protocolo" of the queries by protocol, "IdentificacaoRps" and "Prestador" of the query by RPS,
// each criterion of the NFS-e query, "Pedido" of the cancellation. The query roots also declare
// the prefix "tipos". The header is SpeedGov's fixed "cabecalho" (version 1, data version 1)
// whatever the data version configured.
//
// The messages are not checked against the city's published v1 schemas, which qualify the children
// the city reads unqualified. The NFS-e query goes by number or period only; the intermediary's name travels as the digits it
// holds (as the city takes it); every text of the caller is escaped.
//
// The client speaks SOAP 1.1, "text/xml", with an empty SOAP action: the operation element
// "nfse:<Operation>" (the prefix bound to the layout's namespace on the envelope) holds "header"
// and "parameters", each in CDATA; the answer comes escaped in "return".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/speedgov/nfse_r_speedgov.h"
#include "nfse/providers/speedgov/nfse_w_speedgov.h"

namespace orvo::nfse {

// SpeedGov's schema base: the schema paths ("/tipos_v1.xsd"...) follow it.
inline constexpr const char* kSpeedGovBaseEsquemas = "http://ws.speedgov.com.br";

// The client reads the row's table (nfse_provider_speedgov.cpp).
using TOrvoNFSeXWebserviceSpeedGov = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 1.00 family with a provider of its own: its settings, INI form and envelopes.
class TOrvoNFSeProviderSpeedGov
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_SpeedGov, TNFSeR_SpeedGov> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  // The shared INI form with SpeedGov's keys and section.
  std::string GerarIni(TNFSe& aNFSe) override;

  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoEmissao;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaSituacao;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaLoteRps;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSePorRps;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoConsultaNFSe;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                         TNFSeParamsResponse& Params) override;
  // The layout's step has set the method and refused the kinds other than by number and by period;
  // the criteria are SpeedGov's own, built here from the query.
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;

 private:
  // "Prestador" with the empty declaration: the issuer's CNPJ digits and, when configured, its
  // municipal registration.
  std::string PrestadorSpeedGov(const TNFSeParamsResponse& Params);
  // The message of the two queries by protocol.
  std::string MensagemDoProtocoloSpeedGov(const std::string& AElemento, const std::string& AProtocolo,
                                          TNFSeParamsResponse& Params);
};
extern const TOrvoNFSeProviderSpeedGov::TLinha kLinhaSpeedGov;

}  // namespace orvo::nfse
