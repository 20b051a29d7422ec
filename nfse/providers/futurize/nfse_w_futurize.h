// nfse/providers/futurize/nfse_w_futurize.h — the Futurize RPS writer and reader (ABRASF 2.02).
//
// Futurize's "Servico" carries the service item code only as "cTribNac" (six characters,
// mandatory) next to "cNBS", never as "ItemListaServico"; the reader takes a returned "CTribNac"
// back as a standard item code with its description from the service-item table.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

// The family's writer with Futurize's "Servico" (the row's writer options): no item code, second
// places, national service code, layout NBS code, other or additional information, or items; the
// service country, the requirement, incidence and process followed by "cTribNac" and "cNBS".
using TNFSeW_Futurize202 = TNFSeW_ABRASFv2;
void AjustarEscritaFuturize202(TNFSeW_ABRASFv2& AEscritor);

// The family's reader with Futurize's "Servico" (the row's reader edits): after the family's
// fields, "CTribNac" (standardised, with its description) and "cNBS", each when the reply has it.
using TNFSeR_Futurize202 = TNFSeR_ABRASFv2;
void AjustarLeituraFuturize202(TNFSeR_ABRASFv2& ALeitor);

}  // namespace orvo::nfse
