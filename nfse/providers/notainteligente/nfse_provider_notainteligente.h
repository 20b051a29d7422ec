// nfse/providers/notainteligente/nfse_provider_notainteligente.h — the NotaInteligente provider
// (ABRASF 2.0x).
//
// Asynchronous batches, the unit send, the batch query, the cancellation and the substitution
// only. Each operation is "<operation>" holding "<Body>" with the message escaped, no header; the
// envelope declares as default namespace the municipality table's "NameSpace" of the environment
// in force (the homologation one in homologation); the SOAP action is the operation's name; the
// whole cleaned answer is read. The taker goes as "TomadorServico"; the RPS, the batch, the unit
// send, the cancellation and the substitution's RPS are signed.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_notainteligente.cpp).
using TNFSeW_NotaInteligente200 = TNFSeW_ABRASFv2;

// The layout's client, its table's requests declaring the default namespace of the environment in
// force (the row makes it).
using TOrvoNFSeXWebserviceNotaInteligente200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderNotaInteligente200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_NotaInteligente200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderNotaInteligente200::TLinha kLinhaNotaInteligente200;

}  // namespace orvo::nfse
