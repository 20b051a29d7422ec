// nfse/providers/gestaoiss/nfse_provider_gestaoiss.h — the GestaoISS provider (ABRASF 2.02) and
// its web-service client.
//
// Every GestaoISS municipality gets this provider, whatever version its table gives. The client
// is the ABRASF 2.0x request shape over SOAP 1.1 (header and message escaped inside
// "nfseCabecMsg" and "nfseDadosMsg"); its replies are decoded, their declaration, the blanks
// between tags and the usual marks taken out. The RPS, the batch, the cancellation and the
// substitution are signed.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/gestaoiss/nfse_w_gestaoiss.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// A row of the ABRASF 2.0x family with its own writer: its settings and client table are data
// (nfse_provider_gestaoiss.cpp).
using TOrvoNFSeXWebserviceGestaoISS202 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderGestaoISS202 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_GestaoISS202, TNFSeR_GestaoISS202>;
extern const TOrvoNFSeProviderGestaoISS202::TLinha kLinhaGestaoISS202;

}  // namespace orvo::nfse
