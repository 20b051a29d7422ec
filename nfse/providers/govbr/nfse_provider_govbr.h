// nfse/providers/govbr/nfse_provider_govbr.h — the GovBr provider (ABRASF 1.00) and its client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The GovBr service namespace (the SOAP actions follow it).
inline constexpr const char* kNameSpaceGovBr = "http://tempuri.org/";

using TNFSeW_GovBr = TNFSeW_ABRASFv1;
using TNFSeR_GovBr = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebserviceGovBr = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
// The cancellation goes as its published schema has it: "p1:CancelarNfseEnvio" (in the namespace
// that schema declares, the batch's) around an unqualified "Pedido", signed as sent.
class TOrvoNFSeProviderGovBr : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_GovBr, TNFSeR_GovBr> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};
extern const TOrvoNFSeProviderGovBr::TLinha kLinhaGovBr;

}  // namespace orvo::nfse
