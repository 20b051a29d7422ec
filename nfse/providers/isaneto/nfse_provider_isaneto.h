// nfse/providers/isaneto/nfse_provider_isaneto.h — the Isaneto provider (ABRASF 2.03).
//
// Each operation is the element "nfse:<operation>Request" holding only the children of the
// message's root (the batch's "LoteRps" and "Signature" directly inside it), with no header, an
// empty SOAP action, and the whole cleaned reply as the answer. Every message root declares the
// layout namespace and "xmlns:ns2" bound to the XML signature's; the batch's request element
// declares both again, so the signed content keeps the namespaces it was signed under. The batch,
// the cancellation and the substitution are signed. The replies come back decoded, compacted and
// with plain letters in place of accented ones.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The layout namespace of Isaneto's messages.
inline constexpr const char* kNameSpaceLayoutIsaneto = "http://www.abrasf.org.br/nfse.xsd";

using TNFSeW_Isaneto203 = TNFSeW_ABRASFv2;

using TNFSeR_Isaneto203 = TNFSeR_ABRASFv2;

// The client's table (the batch's element declaring the message root's namespaces again) and its
// request elements' declaration.
const TTabelaCliente& TabelaIsaneto(TOrvoNFSeX& AOwner);
std::string DeclaracaoIsaneto(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceIsaneto203 = TClienteDaTabela<&TabelaIsaneto, &DeclaracaoIsaneto>;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_isaneto.cpp).
using TOrvoNFSeProviderIsaneto203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Isaneto203, TNFSeR_Isaneto203>;
extern const TOrvoNFSeProviderIsaneto203::TLinha kLinhaIsaneto203;

}  // namespace orvo::nfse
