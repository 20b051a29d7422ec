// nfse/providers/aeg/nfse_provider_aeg.h — the AEG provider (ABRASF 2.02).
//
// AEG's service has operations of its own, "urn:<operation>" in the namespace
// "urn:uWSPortalInteg-IWSPortalInteg", holding only the message escaped in "nfseDadosMsg"; the
// SOAP action is that namespace, "#" and the operation; no client certificate, nothing signed.
// After the schema check each request is re-rooted in the layout's schema namespace and ends with
// "MetodoInfo": the issuer's access and authorisation keys, the version "2.02" and the request's
// own name. The answers lie in "return"/"DocumentElement" and carry "Resultado" entries.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

inline constexpr const char* kAEGNameSpaceOperacoes = "urn:uWSPortalInteg-IWSPortalInteg";

// 2.02's settings are its row (nfse_provider_aeg.cpp); the provider keeps its client of AEG's
// operations, its request rewrite and its reader of the messages.
using TOrvoNFSeXWebserviceAEG202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (nfse_provider_aeg.cpp): its settings and client; after the
// layout's schema check the request re-rooted with "MetodoInfo" (keys escaped), the range query
// taking the content of the "ConsultarNfseFaixaEnvio" the layout writes; each "Resultado" with an
// error text ("ResultadoErro") an error of its "ResultadoCodigo", entries without one reporting
// success and adding nothing.
using TOrvoNFSeProviderAEG202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;

extern const TOrvoNFSeProviderAEG202::TLinha kLinhaAEG202;

}  // namespace orvo::nfse
