// nfse/providers/giss/nfse_r_giss.h — the Giss reader: the ABRASF 2.0x reader with the country
// codes read as ISO 3166 numeric codes, the "trib" and "IBSCBS" groups of "Valores", and the
// foreign-trade, federal-tax and total-tax sections of the INI form.
#pragma once
#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

// The family's reader with Giss's edits (AjustarLeituraGiss204).
using TNFSeR_Giss204 = TNFSeR_ABRASFv2;

// The family's groups with the service's and the taker's country as ISO codes, and "trib" and the
// IBS/CBS group after the values; the INI form's "ComercioExterior" before its values,
// "tribFederal" and "totTrib" after them.
void AjustarLeituraGiss204(TNFSeR_ABRASFv2& ALeitor);

}  // namespace orvo::nfse
