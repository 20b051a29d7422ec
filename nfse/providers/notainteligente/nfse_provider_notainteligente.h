// nfse/providers/notainteligente/nfse_provider_notainteligente.h — the NotaInteligente provider
// (ABRASF 2.0x).
#pragma once
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

using TNFSeW_NotaInteligente200 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceNotaInteligente200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;
using TOrvoNFSeProviderNotaInteligente200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_NotaInteligente200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderNotaInteligente200::TLinha kLinhaNotaInteligente200;

}  // namespace orvo::nfse
