// nfse/providers/metropolisweb/nfse_provider_metropolisweb.h — the MetropolisWeb provider (ABRASF
// 1.00) and its client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The MetropolisWeb endpoint namespace.
inline constexpr const char* kNameSpaceMetropolisWeb = "http://impl.endpoint.nfse.ws.webservicenfse.edza.com.br/";

using TNFSeW_MetropolisWeb = TNFSeW_ABRASFv1;
using TNFSeR_MetropolisWeb = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebserviceMetropolisWeb = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderMetropolisWeb =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_MetropolisWeb, TNFSeR_MetropolisWeb>;
extern const TOrvoNFSeProviderMetropolisWeb::TLinha kLinhaMetropolisWeb;

}  // namespace orvo::nfse
