// nfse/providers/digifred/nfse_provider_digifred.h — the Digifred provider on ABRASF 2.00
// (municipalities not on Digifred's own API).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

using TNFSeW_Digifred200 = TNFSeW_ABRASFv2;
using TNFSeR_Digifred200 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceDigifred200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderDigifred200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Digifred200, TNFSeR_Digifred200>;
extern const TOrvoNFSeProviderDigifred200::TLinha kLinhaDigifred200;

}  // namespace orvo::nfse
