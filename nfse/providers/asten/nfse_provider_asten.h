// nfse/providers/asten/nfse_provider_asten.h — the Asten provider (ABRASF 2.02).
//
// The operations are "nfse:<operation>" declaring the layout's service base (with its closing
// slash) and holding "parameters" with the header and the message escaped; no client
// certificate. "Token", the issuer's authorisation key (escaped), goes as the last child of the
// provider group of the queries and in each RPS's own provider group; the batch and the
// cancellation carry none (Asten's schema has no place for it there). The cancellation names the
// configured municipality.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The RPS's provider group always carries "Token".
// The writer's options are the row's.
using TNFSeW_Asten202 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceAsten202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// The layout's provider serving its row: its settings (the test send holding the RPS directly, the
// configured municipality in the cancellation), the token of the queries, the writer's options and
// the client.
using TOrvoNFSeProviderAsten202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Asten202, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderAsten202::TLinha kLinhaAsten202;

}  // namespace orvo::nfse
