// nfse/providers/ereceita/nfse_provider_ereceita.h — the eReceita provider (ABRASF 2.02).
//
// Each operation is "nfs:<operation>Request" holding "nfs:nfseCabecMsg" and "nfs:nfseDadosMsg"
// with the header and the message escaped; the answer lies under "outputXML". The namespace bound
// to "nfs" and the SOAP action base are the municipality table's "NameSpace" and "SoapAction" of
// the environment in force, read at each call: production and homologation run on different
// eReceita hosts under the same paths, and a component switched between them uses the new bases
// on its next call. The RPS, the batch, the unit send and the cancellation are signed; the
// requests go over plain TLS (no client certificate).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// 2.02 is a row of the ABRASF 2.0x family: its settings and the writer's options are data
// (nfse_provider_ereceita.cpp); the provider keeps only the making of its client, whose request
// shape is read from the environment in force at each call.
using TNFSeW_eReceita202 = TNFSeW_ABRASFv2;
using TNFSeR_eReceita202 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceeReceita202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_ereceita.cpp).
using TOrvoNFSeProvidereReceita202 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_eReceita202, TNFSeR_eReceita202>;
extern const TOrvoNFSeProvidereReceita202::TLinha kLinhaeReceita202;

}  // namespace orvo::nfse
