// nfse/providers/prodata/nfse_provider_prodata.h — the Prodata provider (ABRASF 2.01).
//
// Asynchronous batches. Each operation is "ser:<operation>Request" with the header and the
// message escaped, "xmlns:ser" Prodata's service namespace on the envelope, the action that
// namespace + "/" + the operation; the answer lies under "outputXML". The service item is written
// formatted without its leading zero ("09.01" as "9.01"); the federal values and the rate are
// always written, the ISS value never; the RPS, the batch, the unit send, the cancellation and the
// substitution's RPS are signed.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Prodata's service namespace.
inline constexpr const char* kNameSpaceServicoProdata = "http://services.nfse.prodata.com.br";

// The writer's options are the row's (nfse_provider_prodata.cpp).
using TNFSeW_Prodata201 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceProdata201 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderProdata201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Prodata201, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderProdata201::TLinha kLinhaProdata201;

}  // namespace orvo::nfse
