// nfse/providers/fiorilli/nfse_w_fiorilli.h — the Fiorilli RPS writer and reader (ABRASF 2.00).
//
// The writer is the ABRASF 2.0x one with Fiorilli's options: the competence as a date without
// time, the service item code as given, the taker's country only when filled, no NBS code, and
// the description and the municipality of the service at their second places. The reader is the
// ABRASF 2.0x reader as it is.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

using TNFSeW_Fiorilli200 = TNFSeW_ABRASFv2;
// Fiorilli's options, set after the layout's (the writer options of its row).
void AjustarEscritaFiorilli200(TNFSeW_ABRASFv2& AEscritor);

using TNFSeR_Fiorilli200 = TNFSeR_ABRASFv2;

}  // namespace orvo::nfse
