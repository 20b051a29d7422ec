// nfse/providers/desenvolve/nfse_provider_desenvolve.h — the Desenvolve provider (ABRASF 2.03 on
// Desenvolve's own SOAP service), its RPS writer and its web-service client.
//
// Every Desenvolve municipality gets this provider, whatever version or own-API flag its table
// gives. Versions "2.03"; synchronous batches; the RPS, the batch and the cancellation signed, the
// batch and RPS queries not (Desenvolve's schema has no signature in them); no client certificate
// on the connection. Only the emission, the batch
// query, the query by RPS and the cancellation are offered. The writer always writes the rate with
// two decimals ("0.00" when zero) and the CNAE element.
//
// Each operation is "tns:<operation>" ("tns" declared on the envelope as Desenvolve's namespace)
// holding "xml" with the message escaped as text (every markup character, so an "&" in the message
// arrives as one); the header is not sent; the SOAP action is empty; the answer comes escaped in
// "return".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Desenvolve's namespace base: the operation elements' namespace is it followed by "/".
inline constexpr const char* kDesenvolveBaseNameSpace = "http://ws.integracao.nfsd.desenvolve";

// The writer's options (the rate with two decimals, the CNAE when the note has one) are the row's;
// the layout's reader reads the replies.
using TNFSeW_Desenvolve203 = TNFSeW_ABRASFv2;
using TNFSeR_Desenvolve203 = TNFSeR_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceDesenvolve203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 2.0x family: its settings, writer options and client are the row's
// (nfse_provider_desenvolve.cpp).
using TOrvoNFSeProviderDesenvolve203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Desenvolve203, TNFSeR_Desenvolve203>;
extern const TOrvoNFSeProviderDesenvolve203::TLinha kLinhaDesenvolve203;

}  // namespace orvo::nfse
