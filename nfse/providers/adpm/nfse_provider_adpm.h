// nfse/providers/adpm/nfse_provider_adpm.h — the ADPM provider (ABRASF 2.03): the layout's
// namespaces and actions with the authorisation header, rates with two decimals; the RPS, the
// unit send and the cancellation signed.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TNFSeW_ADPM203 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceADPM203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderADPM203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ADPM203, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderADPM203::TLinha kLinhaADPM203;

}  // namespace orvo::nfse
