// nfse/providers/neainformatica/nfse_provider_neainformatica.h — the NEAInformatica provider
// (ABRASF 2.0x).
//
// Each operation is "nfse:<operation>" holding one element named after the message
// ("EnviarLoteRpsEnvio"...) with the whole message in a CDATA section; the header is not sent;
// "xmlns:nfse" the layout's service base on the envelope, an empty SOAP action; the answer lies
// under "outputXML"/"<operation>Response". Line breaks of the texts go as "|"; the federal values
// and the ISS are always written; the RPS, the batch, the unit send and the cancellation signed.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_neainformatica.cpp).
using TNFSeW_NEAInformatica200 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceNEAInformatica200 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderNEAInformatica200 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_NEAInformatica200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderNEAInformatica200::TLinha kLinhaNEAInformatica200;

}  // namespace orvo::nfse
