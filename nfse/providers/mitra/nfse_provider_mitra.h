// nfse/providers/mitra/nfse_provider_mitra.h — the Mitra provider (ABRASF 2.0x).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Mitra's schema location: its messages' namespace and its operations'.
inline constexpr const char* kNameSpaceMitra = "http://www.mitra.com.br/nfse/rps_importacao_manual.xsd";

using TOrvoNFSeXWebserviceMitra200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderMitra200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderMitra200::TLinha kLinhaMitra200;

}  // namespace orvo::nfse
