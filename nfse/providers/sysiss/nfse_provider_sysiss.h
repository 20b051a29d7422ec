// nfse/providers/sysiss/nfse_provider_sysiss.h — the SysISS provider (ABRASF 2.02).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

using TNFSeW_SysISS202 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceSysISS202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;
using TOrvoNFSeProviderSysISS202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SysISS202, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSysISS202::TLinha kLinhaSysISS202;

}  // namespace orvo::nfse
