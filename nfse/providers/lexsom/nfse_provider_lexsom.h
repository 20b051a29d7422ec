// nfse/providers/lexsom/nfse_provider_lexsom.h — the Lexsom provider (ABRASF 1.00) and its client.
//
// Ids named "id"; the batch and the cancellation signed; the connection made without the client
// certificate; the service item formatted without its leading zero ("1.05"). Each operation is a
// wrapper declaring the Lexsom service namespace as its default, holding "xml" with the message's
// elements; the SOAP action is that namespace + the wrapper's name; no header.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The service namespace of Lexsom (and of ISSSalvador: one text for both).
inline constexpr const char* kNameSpaceLexsom = "http://tempuri.org/";

// A row of the ABRASF 1.00 family: its settings, the writer's option and its client table are data
// (nfse_provider_lexsom.cpp).
using TNFSeW_Lexsom = TNFSeW_ABRASFv1;
using TNFSeR_Lexsom = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebserviceLexsom = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderLexsom = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Lexsom, TNFSeR_Lexsom>;
extern const TOrvoNFSeProviderLexsom::TLinha kLinhaLexsom;

}  // namespace orvo::nfse
