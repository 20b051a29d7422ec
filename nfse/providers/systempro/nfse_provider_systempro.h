// nfse/providers/systempro/nfse_provider_systempro.h — the SystemPro provider (ABRASF 2.01).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// SystemPro's service namespace.
inline constexpr const char* kNameSpaceServicoSystemPro = "http://service.nfse.integracao.systempro.com.br/";

using TNFSeW_SystemPro201 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceSystemPro201 = TOrvoNFSeXWebserviceAbrasf2DaChamada;
using TOrvoNFSeProviderSystemPro201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SystemPro201, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSystemPro201::TLinha kLinhaSystemPro201;

}  // namespace orvo::nfse
