// nfse/providers/issdsf/nfse_provider_issdsf203.h — ISSDSF cities on ABRASF 2.03 (and, with its own
// settings, ISSCampinas's, nfse/providers/isscampinas/nfse_provider_isscampinas203.h).
//
// The RPS, the request builders, signers and readers are the ABRASF 2.0x ones. Every request is
// signed and none is validated. No message carries a namespace: ISSDSF's wrappers leave it off the
// root (the messages keep the layout's shape otherwise), ISSCampinas has none configured. The SOAP
// 1.1 client puts the message as it is inside "nfse:<Operation>", "nfse" bound on the envelope to
// the ABRASF host, with an empty action; the answer is the response element wherever the reply
// holds it. ISSDSF's replies are cleaned first (LimparXML): a bare "&" is escaped, NUL, vertical
// tab and form feed characters are dropped.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The envelope's declaration of the operations' prefix: ` xmlns:nfse="http://nfse.abrasf.org.br"`.
inline constexpr const char* kDeclaracaoISSDSF203 = " xmlns:nfse=\"http://nfse.abrasf.org.br\"";

// The writer's options, the row's (also ISSCampinas 2.03's): the RPS with the taker's country when
// filled, "Discriminacao" and "CodigoMunicipio" in their second place (after "CodigoNbs") and
// required there, and no namespace on the RPS.
using TNFSeW_ISSDSF203 = TNFSeW_ABRASFv2;
void AjustarEscritaISSDSF203(TNFSeW_ABRASFv2& w);

using TNFSeR_ISSDSF203 = TNFSeR_ABRASFv2;

// The client's table (the reply cleaned by LimparXML first, then as the table says) and the
// declaration kDeclaracaoISSDSF203.
const TTabelaCliente& TabelaISSDSF203(TOrvoNFSeX& AOwner);
std::string DeclaracaoISSDSF203(TOrvoNFSeX& AOwner, TMetodo AMetodo);

// The table client by its name (the provider makes the table client itself), with the city's
// clean-up.
class TOrvoNFSeXWebserviceISSDSF203 : public TClienteDaTabela<&TabelaISSDSF203, &DeclaracaoISSDSF203> {
 public:
  using TClienteDaTabela::TClienteDaTabela;
  // Only the five predefined entities stay as they are; every other "&" becomes "&amp;"; NUL,
  // vertical-tab and form-feed characters go.
  static std::string LimparXML(std::string_view AXml);
};

// A row of the ABRASF 2.0x family (its settings in nfse_provider_issdsf203.cpp) with its own writer,
// client and messages.
class TOrvoNFSeProviderISSDSF203
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSDSF203, TNFSeR_ISSDSF203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The ABRASF 2.0x messages without the namespace on their root.
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLoteRps;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorRps;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                         TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                  TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoSubstituiNFSe;
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};
extern const TOrvoNFSeProviderISSDSF203::TLinha kLinhaISSDSF203;

// The operation rows of these clients (request element, the message inside it as it is, the
// response element) and the clean-up given.
TTabelaCliente TabelaClienteISSDSF203(std::span<const TPassoLimpeza> ALimpeza);

}  // namespace orvo::nfse
