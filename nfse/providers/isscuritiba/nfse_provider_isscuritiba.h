// nfse/providers/isscuritiba/nfse_provider_isscuritiba.h — the ISSCuritiba provider (ABRASF 1.00 in
// ISSCuritiba's schema namespace, Id attributes named "id", the batch signed), its writer and its
// client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// ISSCuritiba's schema namespace (the published schema's target namespace) and service namespace.
inline constexpr const char* kISSCuritibaNameSpaceEsquema = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";
inline constexpr const char* kISSCuritibaNameSpaceServico = "http://isscuritiba.curitiba.pr.gov.br/";

using TNFSeW_ISSCuritiba = TNFSeW_ABRASFv1;
using TNFSeR_ISSCuritiba = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebserviceISSCuritiba = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>;
using TOrvoNFSeProviderISSCuritiba =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSCuritiba, TNFSeR_ISSCuritiba>;
extern const TOrvoNFSeProviderISSCuritiba::TLinha kLinhaISSCuritiba;

}  // namespace orvo::nfse
