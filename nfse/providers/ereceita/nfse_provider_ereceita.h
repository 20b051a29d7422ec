// nfse/providers/ereceita/nfse_provider_ereceita.h — the eReceita provider (ABRASF 2.02).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TNFSeW_eReceita202 = TNFSeW_ABRASFv2;
using TNFSeR_eReceita202 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceeReceita202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;
using TOrvoNFSeProvidereReceita202 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_eReceita202, TNFSeR_eReceita202>;
extern const TOrvoNFSeProvidereReceita202::TLinha kLinhaeReceita202;

}  // namespace orvo::nfse
