// nfse/providers/libre/nfse_provider_libre.h — the Libre provider (ABRASF 2.04).
//
// Asynchronous batches only (no synchronous batch, no unit send). Each operation is
// "nfse:<operation>" holding "<xml>" with the message escaped, "xmlns:nfse" the municipality
// table's "NameSpace" of the environment in force on the envelope, an empty SOAP action; the answer
// lies under "return". The messages carry no identifier attribute and the batch no version
// attribute. Libre's own error reply ("ErroWebServiceResposta" with "CodigoErro" and
// "MensagemErro") becomes one message of the layout's list. A returned note's provider has its
// name, address and contact in "PrestadorServico" and its CNPJ/CPF and registration in "Prestador".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The layout's namespace in the form Libre's messages use.
inline constexpr const char* kNameSpaceLibre = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// The writer is the family's with the row's options (the taker as "TomadorServico" without a
// country code, rates with two decimals); the client the family's member client of the call.
using TNFSeW_Libre204 = TNFSeW_ABRASFv2;
using TOrvoNFSeXWebserviceLibre204 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// The family's reader; the row's edits read name, trade name, address and contact from
// "PrestadorServico" only, and CNPJ (else CPF) and municipal registration from "Prestador"; each
// group only when present.
using TNFSeR_Libre204 = TNFSeR_ABRASFv2;

// The ABRASF 2.0x family serving its row (nfse_provider_libre.cpp): its settings, the writer's
// options, its reader's groups, its client of the environment in force and its own error reply
// made the layout's list of one message before the layout reads it.
using TOrvoNFSeProviderLibre204 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Libre204, TNFSeR_Libre204>;
extern const TOrvoNFSeProviderLibre204::TLinha kLinhaLibre204;

}  // namespace orvo::nfse
