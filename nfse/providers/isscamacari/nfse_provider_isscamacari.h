// nfse/providers/isscamacari/nfse_provider_isscamacari.h — the ISSCamacari provider (ABRASF 2.01).
//
// The layout's service shape: "nfse:<operation>Request" with the header and the message escaped,
// "xmlns:nfse" the layout's service base on the envelope, the action that base + "/" + the
// operation, the answer under "outputXML". The RPS, the batch, the unit send, the cancellation and
// the substitution's RPS are signed; the service item is written as given. The replies are decoded
// and their CDATA marks taken out.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The layout's service shape: prefix "nfse" bound to the service base on the envelope, the action
// that base + "/" + the operation.
TFormaAbrasf2 FormaServicoAbrasf2();

// 2.01 is a row of the ABRASF 2.0x family: its settings, the writer's options and the client
// table are data (nfse_provider_isscamacari.cpp).
using TNFSeW_ISSCamacari201 = TNFSeW_ABRASFv2;
using TNFSeR_ISSCamacari201 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceISSCamacari201 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderISSCamacari201 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSCamacari201, TNFSeR_ISSCamacari201>;
extern const TOrvoNFSeProviderISSCamacari201::TLinha kLinhaISSCamacari201;

}  // namespace orvo::nfse
