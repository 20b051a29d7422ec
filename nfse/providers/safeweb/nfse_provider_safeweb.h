// nfse/providers/safeweb/nfse_provider_safeweb.h — the SafeWeb provider (ABRASF 2.0x).
//
// Asynchronous batches, the batch query, the range query, the query by RPS, the cancellation and
// the substitution. Each operation is an ASP.NET-style element named after it with
// "http://tempuri.org/" as default namespace, holding "cabecalho" and the message's own element
// ("enviarLoteRpsEnvio"...), both escaped; the SOAP action is that namespace + the operation; the
// answer lies under "<operation>Result". The header is SafeWeb's "CabecalhoEnvio" with the
// environment, the issuer's CNPJ (the web-service user, XML-escaped) and the city code.
//
// The header is made once, when the provider is configured: a change of the web-service user, the
// environment or the city afterwards reaches the header only when the provider is made again (a
// new municipality, provider or version set on the component).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The ASP.NET services' default namespace SafeWeb's operations are in.
inline constexpr const char* kNameSpaceSafeWeb = "http://tempuri.org/";

// The family's writer with the row's options: the RPS's Id "rps" + the RPS number's digits +
// series; no declaration Id.
using TNFSeW_SafeWeb200 = TNFSeW_ABRASFv2;

// The client reads the row's table (nfse_provider_safeweb.cpp).
using TOrvoNFSeXWebserviceSafeWeb200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 2.00 is a row of the ABRASF 2.0x family served by its own RPS writer; its settings are the
// row's (nfse_provider_safeweb.cpp).
using TOrvoNFSeProviderSafeWeb200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SafeWeb200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSafeWeb200::TLinha kLinhaSafeWeb200;

}  // namespace orvo::nfse
