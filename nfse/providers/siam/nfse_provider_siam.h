// nfse/providers/siam/nfse_provider_siam.h — the Siam provider (ABRASF 2.0x).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Siam's messages' namespace.
inline constexpr const char* kNameSpaceSiam = "http://www.siam.com.br/siam/nfse.xsd";

using TOrvoNFSeXWebserviceSiam200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;
using TOrvoNFSeProviderSiam200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSiam200::TLinha kLinhaSiam200;

}  // namespace orvo::nfse
