// nfse/providers/ginfes/nfse_r_ginfes.h — the Ginfes reader: the ABRASF 1.00 reader plus Ginfes's
// own groups, found by local name whatever their prefix: the NBS code and the foreign trade of the
// service, the approximate taxes and the tax reform (IBS/CBS) of the values, the address of a taker
// abroad; and the INI sections of those data.
//
// Codes travel through their code tables: a code that is none of them gives the first member of
// its enumeration, a text that is no number the amount 0. The approximate-tax percentages are read
// inside "totTrib", where the writer puts them (beside it, as older documents have them, when
// they are not there); the incidence place and the reducer of the IBS/CBS likewise inside
// "valores", where the writer puts them.
#pragma once

#include "nfse/abrasf/nfse_r_abrasf_v1.h"

namespace orvo::nfse {

// The family's reader with Ginfes's groups read after the family's "Servico", "Valores" and taker,
// and its INI values: "ComercioExterior", the ABRASF 1.00 "Valores", "tribFederal" and "totTrib",
// each only when present (missing keys take their defaults).
using TNFSeR_Ginfes = TNFSeR_ABRASFv1;
void AjustarLeituraGinfes(TNFSeR_ABRASFv1& ALeitor);

}  // namespace orvo::nfse
