// nfse/providers/kalana/nfse_provider_kalana.h — the Kalana provider (ABRASF 1.00) and its client.
//
// No client certificate on the connection; the issuer's access key is required. The batch send,
// the batch and situation queries and the query by RPS carry "<Chave>" (the key, escaped) and the
// content of their message's root (the root's namespace and attributes do not travel); the key
// comes last only in the situation query. The NFS-e query and the cancellation carry the header
// and the message escaped in "nfseCabecMsg" and "nfseDadosMsg". "wsn" is declared on the envelope;
// the SOAP action is empty. The saved copy of a request shows the key masked.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The Kalana service namespace.
inline constexpr const char* kNameSpaceKalana = "http://www.kalana.com.br/wsnfe";
// What the saved "-soap" copy shows in place of the key.
inline constexpr const char* kChaveMascaradaKalana = "********";

using TNFSeW_Kalana = TNFSeW_ABRASFv1;
using TNFSeR_Kalana = TNFSeR_ABRASFv1;

// The client is its table (nfse_provider_kalana.cpp): the key rows carry "<Chave>", the configured
// issuer's access key read at each call, before the root's content (after it in the situation
// query); the saved copy shows the key masked.
const TTabelaCliente& TabelaKalana(TOrvoNFSeX& AOwner);
std::string DeclaracaoKalana(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceKalana = TClienteDaTabela<&TabelaKalana, &DeclaracaoKalana>;

// A row of the ABRASF 1.00 family whose client is its table (the row makes it).
using TOrvoNFSeProviderKalana = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Kalana, TNFSeR_Kalana>;
extern const TOrvoNFSeProviderKalana::TLinha kLinhaKalana;

}  // namespace orvo::nfse
