// nfse/providers/pronim/nfse_provider_pronim_abrasf.h — the Pronim providers on ABRASF 1.00, 2.02
// and 2.03 and their web-service clients.
//
// Pronim's services are operations "tem:<Operation>" of the default SOAP namespace ("tem" declared
// on the envelope) with the ABRASF header as the SOAP Header's content and the message in
// "tem:xmlEnvio" (escaped in 1.00, in CDATA in 2.02 and 2.03); the SOAP action is the default SOAP
// namespace + "/INFSEGeracao/<Operation>" or "/INFSEConsultas/<Operation>", and the answer lies
// under the operation's result element. Pronim refuses the ABRASF namespace on the message: it is
// checked against the schema with it, signed and sent without it.
//
// 1.00: only the batch is signed, "id" its references, no client certificate on the connection;
// every retention, the ISS and the base written even when zero.
// 2.02 and 2.03: the batch, the RPS of a unit send and the cancellation signed; the rate written
// always for a Simples issuer or a withheld ISS, the withholding's responsible only with a
// withheld ISS, the taker's country only abroad; whole decimals written without their places
// ("100.00" as "100") unless the municipality's parameters hold "NaoSuprimirDecimais".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The default SOAP namespace base Pronim's operations and actions are in.
inline constexpr const char* kPronimBaseSoap = "http://tempuri.org";

// The writers' options, the settings and the client tables of the versions are their rows
// (nfse_provider_pronim_abrasf.cpp).
using TNFSeW_Pronim = TNFSeW_ABRASFv1;

using TNFSeR_Pronim = TNFSeR_ABRASFv1;

using TOrvoNFSeXWebservicePronim = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 1.00 is a row of the ABRASF 1.00 family; its messages go without the namespace its row names
// (checked against the schema with it).
using TOrvoNFSeProviderPronim = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Pronim, TNFSeR_Pronim>;
extern const TOrvoNFSeProviderPronim::TLinha kLinhaPronim;

// The family's writer with the rows' options: the rate, the withholding's responsible and the
// taker's country by the note.
using TNFSeW_Pronim202 = TNFSeW_ABRASFv2;

using TNFSeR_Pronim202 = TNFSeR_ABRASFv2;

using TOrvoNFSeXWebservicePronim202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 2.02 and 2.03 are rows of the ABRASF 2.0x family served by 2.02's writer; their messages go
// without the namespace their rows name (checked against the schema with it).
using TOrvoNFSeProviderPronim202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Pronim202, TNFSeR_Pronim202>;
extern const TOrvoNFSeProviderPronim202::TLinha kLinhaPronim202;

// 2.03: 2.02's provider with its own row.
using TOrvoNFSeProviderPronim203 = TOrvoNFSeProviderPronim202;
extern const TOrvoNFSeProviderPronim202::TLinha kLinhaPronim203;

}  // namespace orvo::nfse
