// nfse/providers/metropolisweb/nfse_provider_metropolisweb.h — the MetropolisWeb provider (ABRASF
// 1.00) and its client.
//
// Ids named "id"; each RPS, the batch and the cancellation signed; the connection made without the
// client certificate; line breaks of the description travel as "&#xd;". The RPS always carries
// "Aliquota" (divided by 100 unless the municipality says "NaoDividir100") and writes its service
// group in MetropolisWeb's order: the NBS code, the operation indicator and the tax classification
// before the description, an empty municipal tax code left out. Each operation "end:<Operation>"
// holds the unprefixed "<Operation>Request" with the header and the message escaped in
// "nfseCabecMsg" and "nfseDadosMsg"; "end" is declared on the envelope; the SOAP action is empty.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The MetropolisWeb endpoint namespace.
inline constexpr const char* kNameSpaceMetropolisWeb = "http://impl.endpoint.nfse.ws.webservicenfse.edza.com.br/";

// The writer's options are the row's: in "Servico" the NBS code and the tax-reform operation and
// classification codes (only when the note has them: the city's schema refuses them empty) before
// the description; no complementary information or items.
using TNFSeW_MetropolisWeb = TNFSeW_ABRASFv1;

using TNFSeR_MetropolisWeb = TNFSeR_ABRASFv1;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceMetropolisWeb = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of its family: its settings, writer options and client are the row's (nfse_provider_metropolisweb.cpp).
using TOrvoNFSeProviderMetropolisWeb =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_MetropolisWeb, TNFSeR_MetropolisWeb>;
extern const TOrvoNFSeProviderMetropolisWeb::TLinha kLinhaMetropolisWeb;

}  // namespace orvo::nfse
