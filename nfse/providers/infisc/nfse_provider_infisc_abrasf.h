// nfse/providers/infisc/nfse_provider_infisc_abrasf.h — Infisc municipalities on ABRASF 2.01 and
// 2.03: the ABRASF 2.0x provider, writer and reader with Infisc's settings.
//
// Every operation goes unprefixed ("RecepcionarLoteRps"...) in the ABRASF service namespace
// declared as the envelope's default one, with "nfseCabecMsg" and "nfseDadosMsg" holding the
// header and the message as they are, and an empty SOAP action; the answer is the operation's
// answer document. 2.01 writes its messages and RPS without namespace, under the fixed header
// of version 2.01, and names each RPS "rps" + its number + its series as given; 2.03 puts the
// service namespace on its messages, its RPS and its header, writes rates with two decimals and
// fills the series on cancellations. Both sign the RPS, the batch, the queries and the
// cancellation. The range query's answer that the service leaves unclosed is closed before it is
// read.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Both versions are rows of the ABRASF 2.0x family sharing one client table, each with the
// layout's writer and its row's options (nfse_provider_infisc_abrasf.cpp); 2.01's RPS Id is "rps"
// + the RPS number + its series, both as given.
using TNFSeW_Infisc201 = TNFSeW_ABRASFv2;
using TNFSeW_Infisc203 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceInfisc201 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeXWebserviceInfisc203 = TOrvoNFSeXWebserviceInfisc201;

using TOrvoNFSeProviderInfisc201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Infisc201, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderInfisc201::TLinha kLinhaInfisc201;

using TOrvoNFSeProviderInfisc203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Infisc203, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderInfisc203::TLinha kLinhaInfisc203;

}  // namespace orvo::nfse
