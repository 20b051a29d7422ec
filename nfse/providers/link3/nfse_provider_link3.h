// nfse/providers/link3/nfse_provider_link3.h — the Link3 provider (ABRASF 2.00).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The service namespace of Link3's operations.
inline constexpr const char* kNameSpaceLink3 = "http://nfse.link3.com.br/ws";

using TNFSeW_Link3200 = TNFSeW_ABRASFv2;
using TNFSeR_Link3200 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceLink3200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderLink3200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Link3200, TNFSeR_Link3200>;
extern const TOrvoNFSeProviderLink3200::TLinha kLinhaLink3200;

}  // namespace orvo::nfse
