// nfse/providers/isslegal/nfse_provider_isslegal.h — the ISSLegal provider (ABRASF 2.03).
#pragma once
#include <span>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

std::span<const TPassoLimpeza> LimpezaISSLegal();
using TNFSeW_ISSLegal203 = TNFSeW_ABRASFv2;
using TNFSeR_ISSLegal203 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceISSLegal203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderISSLegal203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSLegal203, TNFSeR_ISSLegal203>;
extern const TOrvoNFSeProviderISSLegal203::TLinha kLinhaISSLegal203;

}  // namespace orvo::nfse
