// nfse/providers/el/nfse_provider_el204.h — EL municipalities on ABRASF 2.04.
//
// The ABRASF 2.0x provider, writer and reader under EL's names: each RPS and the batch signed, the
// data version "2.04" in the header and the version attribute, the provider in the batch, the final
// number of a range query always written. The writer writes rates with two decimals, the
// complementary information when filled, the taker's Cep always and never its country, the service
// code, description and municipality in their second place only when filled, and the taker as
// "TomadorServico".
//
// The client wraps each operation as "nfse:<Operation>" holding "nfse:<Operation>Request" with the
// header ("nfseCabecMsg") and the message ("nfseDadosMsg"), both in CDATA, "xmlns:nfse" bound to
// the ABRASF namespace on the envelope, the SOAP action that namespace + "/" + the operation; the
// answer lies in "<Operation>Response/outputXML".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The ABRASF namespace EL's 2.04 service binds to "nfse" and puts in front of its actions.
inline constexpr const char* kNameSpaceAbrasfEL204 = "http://www.abrasf.org.br/nfse.xsd";

// The writer's options are the row's.
using TNFSeW_EL204 = TNFSeW_ABRASFv2;

using TNFSeR_EL204 = TNFSeR_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceEL204 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of its family: its settings, writer options and client are the row's (nfse_provider_el204.cpp).
using TOrvoNFSeProviderEL204 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_EL204, TNFSeR_EL204>;
extern const TOrvoNFSeProviderEL204::TLinha kLinhaEL204;

}  // namespace orvo::nfse
