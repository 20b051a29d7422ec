// nfse/providers/prodata/nfse_provider_prodata.h — the Prodata provider (ABRASF 2.01).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Prodata's service namespace.
inline constexpr const char* kNameSpaceServicoProdata = "http://services.nfse.prodata.com.br";

using TNFSeW_Prodata201 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceProdata201 = TOrvoNFSeXWebserviceAbrasf2DaChamada;
using TOrvoNFSeProviderProdata201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Prodata201, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderProdata201::TLinha kLinhaProdata201;

}  // namespace orvo::nfse
