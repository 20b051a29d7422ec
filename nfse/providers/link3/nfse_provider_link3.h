// nfse/providers/link3/nfse_provider_link3.h — the Link3 provider (ABRASF 2.00).
//
// Each operation is the lower-case element "tns:<operation>" holding the message escaped, with no
// header and no parameter element; "xmlns:tns" is Link3's service namespace on the envelope and
// the SOAP action is the bare operation name. The answer lies under "return" and "outputXML". The
// RPS, the batch, the unit send and the cancellation are signed; the declaration carries no Id.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The service namespace of Link3's operations.
inline constexpr const char* kNameSpaceLink3 = "http://nfse.link3.com.br/ws";

// A row of the ABRASF 2.0x family: its settings, the writer's options (the ISS value and the rate
// always written, no Id on the declaration) and its client table are data (nfse_provider_link3.cpp).
using TNFSeW_Link3200 = TNFSeW_ABRASFv2;
using TNFSeR_Link3200 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceLink3200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderLink3200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Link3200, TNFSeR_Link3200>;
extern const TOrvoNFSeProviderLink3200::TLinha kLinhaLink3200;

}  // namespace orvo::nfse
