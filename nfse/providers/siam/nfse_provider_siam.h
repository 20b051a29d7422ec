// nfse/providers/siam/nfse_provider_siam.h — the Siam provider (ABRASF 2.0x).
//
// Synchronous batches, the batch query and the cancellation only. Every message is in Siam's own
// namespace (its site's "/siam/nfse.xsd"). Each operation is "tem:<message element>"
// ("EnviarLoteRpsSincronoEnvio"...) holding "tem:param" with the message escaped, no header,
// "xmlns:tem" the ASP.NET services' default namespace on the envelope, the SOAP action that
// namespace + "INfse/" + the element; the answer lies under "return"/"outputXML". The city's port
// takes no client certificate.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Siam's messages' namespace.
inline constexpr const char* kNameSpaceSiam = "http://www.siam.com.br/siam/nfse.xsd";

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceSiam200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_siam.cpp).
using TOrvoNFSeProviderSiam200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSiam200::TLinha kLinhaSiam200;

}  // namespace orvo::nfse
