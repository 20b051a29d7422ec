// nfse/providers/digifred/nfse_provider_digifred.h — the Digifred provider on ABRASF 2.00
// (municipalities not on Digifred's own API).
//
// The layout's service shape with the operation element "ns2:<Operation>Request" ("ns2" bound to
// the layout's service base on the envelope) holding "nfseCabecMsg" and "nfseDadosMsg", both
// escaped; the action the service base + "/<Operation>"; the answer escaped in "outputXML". The
// RPS, the batch, the unit send, the cancellation and the substitution's RPS are signed; the range
// query always sends its final number. The RPS writes issue and competence as date-time, rates
// with two decimals and never the service's country.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// 2.00 is a row of the ABRASF 2.0x family: its settings, the writer's options and the client table
// are data (nfse_provider_digifred.cpp).
using TNFSeW_Digifred200 = TNFSeW_ABRASFv2;
using TNFSeR_Digifred200 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceDigifred200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderDigifred200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Digifred200, TNFSeR_Digifred200>;
extern const TOrvoNFSeProviderDigifred200::TLinha kLinhaDigifred200;

}  // namespace orvo::nfse
