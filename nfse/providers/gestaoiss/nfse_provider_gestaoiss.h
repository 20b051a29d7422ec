// nfse/providers/gestaoiss/nfse_provider_gestaoiss.h — the GestaoISS provider (ABRASF 2.02) and
// its web-service client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/gestaoiss/nfse_w_gestaoiss.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TOrvoNFSeXWebserviceGestaoISS202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderGestaoISS202 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_GestaoISS202, TNFSeR_GestaoISS202>;
extern const TOrvoNFSeProviderGestaoISS202::TLinha kLinhaGestaoISS202;

}  // namespace orvo::nfse
