// nfse/providers/desenvolve/nfse_provider_desenvolve.h — the Desenvolve provider (ABRASF 2.03 on
// Desenvolve's own SOAP service), its RPS writer and its web-service client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Desenvolve's namespace base: the operation elements' namespace is it followed by "/".
inline constexpr const char* kDesenvolveBaseNameSpace = "http://ws.integracao.nfsd.desenvolve";

using TNFSeW_Desenvolve203 = TNFSeW_ABRASFv2;
using TNFSeR_Desenvolve203 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceDesenvolve203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderDesenvolve203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Desenvolve203, TNFSeR_Desenvolve203>;
extern const TOrvoNFSeProviderDesenvolve203::TLinha kLinhaDesenvolve203;

}  // namespace orvo::nfse
