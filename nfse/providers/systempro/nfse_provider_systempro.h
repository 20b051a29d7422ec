// nfse/providers/systempro/nfse_provider_systempro.h — the SystemPro provider (ABRASF 2.01).
//
// Synchronous batches, the unit send, the range query, the cancellation and the substitution
// only. Each operation is "ns2:<operation>" holding "nfseCabecMsg" and "nfseDadosMsg", "xmlns:ns2"
// SystemPro's service namespace on the envelope, with an empty SOAP action; the sends carry header
// and message in CDATA, the range query and the cancellation escaped; the answer lies under
// "return". The batch, the cancellation and the RPS of the unit send and of the substitution are
// signed. The RPS's "Rps" group is written only for a municipality whose "Params" hold
// "GerarGrupoRps".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// SystemPro's service namespace.
inline constexpr const char* kNameSpaceServicoSystemPro = "http://service.nfse.integracao.systempro.com.br/";

// The writer's options are the row's (nfse_provider_systempro.cpp).
using TNFSeW_SystemPro201 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceSystemPro201 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderSystemPro201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SystemPro201, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSystemPro201::TLinha kLinhaSystemPro201;

}  // namespace orvo::nfse
