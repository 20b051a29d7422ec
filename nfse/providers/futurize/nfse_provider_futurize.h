// nfse/providers/futurize/nfse_provider_futurize.h — the Futurize provider (ABRASF 2.02) and its
// web-service client.
//
// Every Futurize municipality gets this provider, whatever version its table gives. The emission
// goes one RPS at a time unless asked otherwise; a synchronous batch travels as
// "EnviarLoteRpsEnvio" and its answer comes under "EnviarLoteRpsResposta". The city's service takes
// no client certificate. The RPS, the unit send and the cancellation are signed. The client is the
// ABRASF 2.0x request shape over SOAP 1.1; the CDATA marks of its replies are taken out.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/futurize/nfse_w_futurize.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// A row of the ABRASF 2.0x family with its own writer and reader: its settings and client table are
// data (nfse_provider_futurize.cpp).
using TOrvoNFSeXWebserviceFuturize202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderFuturize202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Futurize202, TNFSeR_Futurize202>;
extern const TOrvoNFSeProviderFuturize202::TLinha kLinhaFuturize202;

}  // namespace orvo::nfse
