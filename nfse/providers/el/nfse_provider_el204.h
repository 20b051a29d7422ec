// nfse/providers/el/nfse_provider_el204.h — EL municipalities on ABRASF 2.04.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The ABRASF namespace EL's 2.04 service binds to "nfse" and puts in front of its actions.
inline constexpr const char* kNameSpaceAbrasfEL204 = "http://www.abrasf.org.br/nfse.xsd";

using TNFSeW_EL204 = TNFSeW_ABRASFv2;
using TNFSeR_EL204 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceEL204 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderEL204 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_EL204, TNFSeR_EL204>;
extern const TOrvoNFSeProviderEL204::TLinha kLinhaEL204;

}  // namespace orvo::nfse
