// nfse/providers/lexsom/nfse_provider_lexsom.h — the Lexsom provider (ABRASF 1.00) and its client.
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The service namespace of Lexsom (and of ISSSalvador: one text for both).
inline constexpr const char* kNameSpaceLexsom = "http://tempuri.org/";

using TNFSeW_Lexsom = TNFSeW_ABRASFv1;
using TNFSeR_Lexsom = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebserviceLexsom = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderLexsom = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Lexsom, TNFSeR_Lexsom>;
extern const TOrvoNFSeProviderLexsom::TLinha kLinhaLexsom;

}  // namespace orvo::nfse
