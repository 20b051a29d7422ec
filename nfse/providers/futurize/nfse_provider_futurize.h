// nfse/providers/futurize/nfse_provider_futurize.h — the Futurize provider (ABRASF 2.02) and its
// web-service client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/futurize/nfse_w_futurize.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TOrvoNFSeXWebserviceFuturize202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderFuturize202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Futurize202, TNFSeR_Futurize202>;
extern const TOrvoNFSeProviderFuturize202::TLinha kLinhaFuturize202;

}  // namespace orvo::nfse
