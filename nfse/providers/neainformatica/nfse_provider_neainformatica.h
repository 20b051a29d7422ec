// nfse/providers/neainformatica/nfse_provider_neainformatica.h — the NEAInformatica provider
// (ABRASF 2.0x).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

using TNFSeW_NEAInformatica200 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceNEAInformatica200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;
using TOrvoNFSeProviderNEAInformatica200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_NEAInformatica200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderNEAInformatica200::TLinha kLinhaNEAInformatica200;

}  // namespace orvo::nfse
