// nfse/providers/isscampinas/nfse_provider_isscampinas203.h — ISSCampinas cities on ABRASF 2.03:
// the ABRASF 2.0x messages with no namespace at all, every request but the NFS-e query signed,
// rates with two decimals, line breaks of free texts as the four characters "\s\n", and ISSDSF
// 2.03's client without its entity clean-up.
#pragma once
#include <string>

#include "nfse/providers/issdsf/nfse_provider_issdsf203.h"

namespace orvo::nfse {

// ISSDSF 2.03's RPS with the rate in two decimals: the row's writer options.
using TNFSeW_ISSCampinas203 = TNFSeW_ABRASFv2;
using TNFSeR_ISSCampinas203 = TNFSeR_ABRASFv2;

// The reply as UTF-8 without its declaration, the Body's content, the usual prefixes out.
const TTabelaCliente& TabelaISSCampinas203(TOrvoNFSeX& AOwner);
using TOrvoNFSeXWebserviceISSCampinas203 = TClienteDaTabela<&TabelaISSCampinas203, &DeclaracaoISSDSF203>;

// A row of the ABRASF 2.0x family: its settings, writer options and client are the row's
// (nfse_provider_isscampinas203.cpp).
using TOrvoNFSeProviderISSCampinas203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSCampinas203, TNFSeR_ISSCampinas203>;
extern const TOrvoNFSeProviderISSCampinas203::TLinha kLinhaISSCampinas203;

}  // namespace orvo::nfse
