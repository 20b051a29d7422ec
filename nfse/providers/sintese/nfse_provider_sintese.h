// nfse/providers/sintese/nfse_provider_sintese.h — the Sintese provider (ABRASF 2.04).
//
// Each operation is "nfse:<message element>" ("EnviarLoteRpsEnvio"...) with the header and the
// message escaped, "xmlns:nfse" the layout's service base on the envelope; the SOAP action is the
// municipality table's "SoapAction" of the environment in force (Sintese's own service address
// when the table gives none), a "/" appended when it lacks one, then the operation's action name;
// the answer lies under "outputXML". The reply is taken as UTF-8 before it is read. Rates go with
// two decimals, the taker as "TomadorServico" without a country code; the batch carries the
// provider group and its version attribute; the RPS, the batch, the unit send and the
// cancellation are signed.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The address of Sintese's service, the action base when the municipality table gives none.
inline constexpr const char* kAcaoPadraoSintese = "http://nfse.sintese.com.br/ws/";

// The writer's options are the row's (nfse_provider_sintese.cpp).
using TNFSeW_Sintese204 = TNFSeW_ABRASFv2;

// The layout's client with Sintese's form, operations and clean-up (the row makes it).
using TOrvoNFSeXWebserviceSintese204 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family.
using TOrvoNFSeProviderSintese204 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Sintese204, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSintese204::TLinha kLinhaSintese204;

}  // namespace orvo::nfse
