// nfse/providers/betha/nfse_provider_betha202.h — the Betha provider on ABRASF 2.02 and its
// web-service client.
//
// Betha's 2.02 service takes no client certificate on the connection. The RPS, the batch, the
// RPS of a unit send and the cancellation are signed. The batch's identifier is "lote" + its
// number; a declaration's is "rps" + the digits of its RPS number (a number "A-7/b" gives "rps7").
// The service's responsible for the withholding goes only with a withheld ISS; the taker's
// country code only for a foreign taker (municipality "9999999"); the service's country never.
//
// Each operation "tns:<Operation>" holds the header and the message escaped in "nfseCabecMsg" and
// "nfseDadosMsg"; "tns" is declared on the envelope; the SOAP action is the bare text
// "<Operation>Envio". The answer lies under "return"; the substitution's is read whether the
// service spells it "SubstituirNfseResposta" or "SubstutuirNfseResposta".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Betha's namespace base; the messages' namespace is this + "/e-nota-contribuinte-ws".
inline constexpr const char* kBethaBaseNameSpace = "http://www.betha.com.br";

// The family's writer with the row's options: the withholding's responsible only with a withheld
// ISS, the taker's country only abroad; the declaration's Id "rps" + the digits of the RPS number.
using TNFSeW_Betha202 = TNFSeW_ABRASFv2;

using TNFSeR_Betha202 = TNFSeR_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceBetha202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 2.0x family: its writer and its batch id (` <Identificador>="lote<batch
// number>"`) are its row's.
using TOrvoNFSeProviderBetha202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_Betha202>;
extern const TOrvoNFSeProviderBetha202::TLinha kLinhaBetha202;

}  // namespace orvo::nfse
