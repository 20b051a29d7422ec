// nfse/providers/fisco/nfse_w_fisco.h — the Fisco RPS writer and reader (ABRASF 2.03).
//
// The writer is the ABRASF 2.0x one with the description and the municipality of the service at
// their second places and the rates with two decimals. The reader takes the dates of Fisco's
// replies as DD/MM/YYYY (an empty date reads as 0).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

using TNFSeW_Fisco203 = TNFSeW_ABRASFv2;
// Fisco's options, set after the layout's (the writer options of its row).
void AjustarEscritaFisco203(TNFSeW_ABRASFv2& AEscritor);

// The family's reader with every date of the NFS-e, the RPS, the declaration and the cancellation
// read as DD/MM/YYYY, 0 when empty or absent (the reader edits of its row).
using TNFSeR_Fisco203 = TNFSeR_ABRASFv2;
void AjustarLeituraFisco203(TNFSeR_ABRASFv2& ALeitor);

}  // namespace orvo::nfse
