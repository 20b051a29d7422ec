// nfse/providers/sispmjp/nfse_provider_sispmjp.h — the SisPMJP provider (ABRASF 2.02).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"); the batch is signed. The
// service item goes without formatting and without its leading zero, rates with two decimals; each
// note's ISS value is written only for the regimes the city taxes by the note: a micro-enterprise
// of the municipality, or, outside the Simples Nacional, a micro or small enterprise.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The family's writer with the row's options: the note's ISS value always or never written by
// its regime.
using TNFSeW_SisPMJP202 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceSisPMJP202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_sispmjp.cpp).
using TOrvoNFSeProviderSisPMJP202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SisPMJP202, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSisPMJP202::TLinha kLinhaSisPMJP202;

}  // namespace orvo::nfse
