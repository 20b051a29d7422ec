// nfse/providers/issdigital/nfse_w_issdigital.h — the ISSDigital RPS writer on ABRASF 2.00.
//
// The layout's writer with the options of ISSDigital's row: the
// service list item without its dot and without a leading zero; the ISS value, the rate,
// "Producao" and the issuer's web-service password and secret phrase ("Senha", "FraseSecreta" in
// "Prestador") always written; the RPS with its Id.
#pragma once
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

using TNFSeW_ISSDigital200 = TNFSeW_ABRASFv2;

// The row's writer options, set after the layout's.
void AjustarEscritaISSDigital200(TNFSeW_ABRASFv2& w);

}  // namespace orvo::nfse
