// nfse/providers/mitra/nfse_provider_mitra.h — the Mitra provider (ABRASF 2.0x).
//
// Every message and the header in Mitra's schema location (an address ending in
// "rps_importacao_manual.xsd"), validated against that one schema. Each operation is
// "ns2:<operation>Request" with the header and the message escaped, "xmlns:ns2" bound to the same
// schema location on the envelope, an empty SOAP action; the answer lies under
// "return"/"outputXML". The city's port takes no client certificate.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Mitra's schema location: its messages' namespace and its operations'.
inline constexpr const char* kNameSpaceMitra = "http://www.mitra.com.br/nfse/rps_importacao_manual.xsd";

// A row of the ABRASF 2.0x family: its settings and its client table are data
// (nfse_provider_mitra.cpp).
using TOrvoNFSeXWebserviceMitra200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderMitra200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderMitra200::TLinha kLinhaMitra200;

}  // namespace orvo::nfse
