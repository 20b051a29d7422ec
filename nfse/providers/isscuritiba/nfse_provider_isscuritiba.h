// nfse/providers/isscuritiba/nfse_provider_isscuritiba.h — the ISSCuritiba provider (ABRASF 1.00 in
// ISSCuritiba's schema namespace, Id attributes named "id", the batch signed), its writer and its
// client.
//
// The client speaks SOAP 1.2 ("application/soap+xml" with the action in the content type, no
// "SOAPAction" line): the operation element, named after the operation, declares the ISSCuritiba
// service namespace as its default and holds the message as elements; the action is that namespace
// followed by the operation's name; the answer lies under "<Operation>Result".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// ISSCuritiba's schema namespace (the published schema's target namespace) and service namespace.
inline constexpr const char* kISSCuritibaNameSpaceEsquema = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";
inline constexpr const char* kISSCuritibaNameSpaceServico = "http://isscuritiba.curitiba.pr.gov.br/";

// A row of the ABRASF 1.00 family: its settings, the writer's options (the item code as its digits,
// "0105", and the rate as a fraction, 5 is 0.05, whatever the municipality's parameters say) and
// its client table over SOAP 1.2 with the content type "application/soap+xml" are data
// (nfse_provider_isscuritiba.cpp).
using TNFSeW_ISSCuritiba = TNFSeW_ABRASFv1;
using TNFSeR_ISSCuritiba = TNFSeR_ABRASFv1;
using TOrvoNFSeXWebserviceISSCuritiba = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>;
using TOrvoNFSeProviderISSCuritiba =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSCuritiba, TNFSeR_ISSCuritiba>;
extern const TOrvoNFSeProviderISSCuritiba::TLinha kLinhaISSCuritiba;

}  // namespace orvo::nfse
