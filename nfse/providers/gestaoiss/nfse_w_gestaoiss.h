// nfse/providers/gestaoiss/nfse_w_gestaoiss.h — the GestaoISS RPS writer and reader (ABRASF
// 2.02).
//
// The writer is the ABRASF 2.0x one with the description and the municipality of the service at
// their second places and the service item code without formatting; the rate is always written
// for a Simples Nacional optant (decided for each RPS); the IBS/CBS group, when the note has its
// data, closes the declaration of service. The reader is the ABRASF 2.0x reader as it is.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

// The family's writer with the row's options (AjustarEscritaGestaoISS202).
using TNFSeW_GestaoISS202 = TNFSeW_ABRASFv2;
// The row's writer options: the fields as said above; the rate always written for a Simples
// Nacional optant, decided on every note.
void AjustarEscritaGestaoISS202(TNFSeW_ABRASFv2& w);

using TNFSeR_GestaoISS202 = TNFSeR_ABRASFv2;

}  // namespace orvo::nfse
