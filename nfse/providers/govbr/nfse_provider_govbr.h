// nfse/providers/govbr/nfse_provider_govbr.h — the GovBr provider (ABRASF 1.00) and its client.
//
// Ids named "id"; each RPS and the cancellation signed (the batch element is not); the connection
// made without the client certificate (signing still uses it). The RPS always carries "Aliquota"
// and writes a withheld ISS after "ValorLiquidoNfse" only. Each operation "tem:<Operation>" holds
// the message escaped in "tem:xmlEnvio"; "tem" is declared on the envelope as the GovBr service
// namespace, and the SOAP action is that namespace + "INFSEGeracao/" (send, cancel) or
// "INFSEConsultas/" (the queries) + the operation; the answer comes in "outputXML".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The GovBr service namespace (the SOAP actions follow it).
inline constexpr const char* kNameSpaceGovBr = "http://tempuri.org/";

// A row of the ABRASF 1.00 family: its settings, the writer's options and the client table are
// data (nfse_provider_govbr.cpp).
using TNFSeW_GovBr = TNFSeW_ABRASFv1;

using TNFSeR_GovBr = TNFSeR_ABRASFv1;

using TOrvoNFSeXWebserviceGovBr = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderGovBr = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_GovBr, TNFSeR_GovBr>;
extern const TOrvoNFSeProviderGovBr::TLinha kLinhaGovBr;

}  // namespace orvo::nfse
