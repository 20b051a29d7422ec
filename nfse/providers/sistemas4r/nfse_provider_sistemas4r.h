// nfse/providers/sistemas4r/nfse_provider_sistemas4r.h — the Sistemas4R provider (ABRASF 2.00).
//
// Synchronous batches, the batch query, the query by RPS and the cancellation only. Each operation
// is "<Operation.Execute xmlns=...>" holding "Entrada" with the message escaped, no header; the
// city has one set of operation names for production and another (prefixed "h") for every other
// environment, each with its own SOAP action; the answer lies under "Resposta". The RPS, the batch
// and the cancellation are signed, the RPS on its "Rps" element. A text's line break goes as the
// text "<br>" (escaped once, as every text). The reply's texts are escaped once, as XML's are: only a
// bare "&" (one that starts no reference) is escaped before parsing, so the text read is the text
// the city wrote.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_sistemas4r.cpp).
using TNFSeW_Sistemas4R200 = TNFSeW_ABRASFv2;

// The layout's reader (its normalisation escapes a bare "&" and keeps every reference).
using TNFSeR_Sistemas4R200 = TNFSeR_ABRASFv2;

// The layout's client, its table and declaration following the environment in force and the method
// (the row makes it).
using TOrvoNFSeXWebservice4R200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProvider4R200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Sistemas4R200, TNFSeR_Sistemas4R200>;
extern const TOrvoNFSeProvider4R200::TLinha kLinha4R200;

}  // namespace orvo::nfse
