// nfse/providers/isslegal/nfse_provider_isslegal.h — the ISSLegal provider (ABRASF 2.03).
//
// ISSCamacari's request shape (the layout's service shape); every request carries the header
// "Authorization" with the issuer's authorisation key (empty when none is configured). Nothing is
// signed. The replies are decoded and their declaration taken out.
#pragma once
#include <span>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The replies' clean-up: the Body's content, the escaped answer decoded, its declaration out.
std::span<const TPassoLimpeza> LimpezaISSLegal();

// 2.03 is a row of the ABRASF 2.0x family: its settings and its client table are data
// (nfse_provider_isslegal.cpp).
using TNFSeW_ISSLegal203 = TNFSeW_ABRASFv2;
using TNFSeR_ISSLegal203 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceISSLegal203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderISSLegal203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSLegal203, TNFSeR_ISSLegal203>;
extern const TOrvoNFSeProviderISSLegal203::TLinha kLinhaISSLegal203;

}  // namespace orvo::nfse
