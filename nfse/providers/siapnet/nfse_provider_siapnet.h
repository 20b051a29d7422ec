// nfse/providers/siapnet/nfse_provider_siapnet.h — the SiapNet provider (ABRASF 2.0x).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"); the RPS, the batch and
// the unit send are signed. SiapNet's returned notes are read with addresses and a service group
// of its own: municipality codes completed to seven digits (an empty one stays empty, "9999999"
// kept), no street fallback, the service city and the incidence city named "name/UF" whatever the
// code (an empty code gives "/"), and the withheld ISS kept beside the ISS value.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The family's reader; the row's edits read SiapNet's addresses and service (above). The old name
// stays valid.
using TNFSeR_SiapNet200 = TNFSeR_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceSiapNet200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_siapnet.cpp).
using TOrvoNFSeProviderSiapNet200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSiapNet200::TLinha kLinhaSiapNet200;

}  // namespace orvo::nfse
