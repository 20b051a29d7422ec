// nfse/providers/genfe/nfse_provider_genfe.h — the geNFe provider (ABRASF 1.00) and its client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TNFSeW_geNFe = TNFSeW_ABRASFv1;
using TNFSeR_geNFe = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebservicegeNFe = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProvidergeNFe = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_geNFe, TNFSeR_geNFe>;
extern const TOrvoNFSeProvidergeNFe::TLinha kLinhageNFe;

}  // namespace orvo::nfse
