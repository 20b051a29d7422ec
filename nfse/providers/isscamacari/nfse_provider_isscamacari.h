// nfse/providers/isscamacari/nfse_provider_isscamacari.h — the ISSCamacari provider (ABRASF 2.01).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

TFormaAbrasf2 FormaServicoAbrasf2();
using TNFSeW_ISSCamacari201 = TNFSeW_ABRASFv2;
using TNFSeR_ISSCamacari201 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceISSCamacari201 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderISSCamacari201 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSCamacari201, TNFSeR_ISSCamacari201>;
extern const TOrvoNFSeProviderISSCamacari201::TLinha kLinhaISSCamacari201;

}  // namespace orvo::nfse
