// nfse/providers/saatri/nfse_provider_saatri.h — the Saatri providers (ABRASF 2.01 and 2.03).
//
// The layout's request shape ("nfse:<operation>Request", header and message escaped, "xmlns:nfse"
// the service base on the envelope, the answer under "outputXML"), the SOAP action the service
// base + "/Infse/" + the operation. Every call carries in the SOAP Header a WS-Security user-name
// token with the web-service user and password (plain text, as the city asks), both XML-escaped;
// the copies saved of the request show the password masked. The city's port takes no client
// certificate. The RPS's Id is "rps" + number digits + series + type code, the declaration's
// "Declaracao_" + the provider's CPF/CNPJ digits; the ISS value and the rate are always written.
// The synchronous batch is answered as "EnviarLoteRpsResposta". Version 2.03 writes the
// description and the city code in their second places of the service group.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The family's writer with the row's options (nfse_provider_saatri.cpp): the RPS's Id "rps" + the
// digits of its number + its series + its type, the declaration's "Declaracao_" + the digits of
// the provider's CNPJ; 2.03's, 2.01's with two fields in their second places.
using TNFSeW_Saatri201 = TNFSeW_ABRASFv2;
using TNFSeW_Saatri203 = TNFSeW_Saatri201;

// The client is the table of the call's form (nfse_provider_saatri.cpp): the WS-Security header
// is the user-name token with the issuer's web-service user and password, which the saved copy
// shows masked.
extern const TChamadaAbrasf2 kChamadaSaatri201;
using TOrvoNFSeXWebserviceSaatri201 = TClienteDaChamada<kChamadaSaatri201>;

// A row of the ABRASF 2.0x family whose client is the table of the call (the row makes it).
using TOrvoNFSeProviderSaatri201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Saatri201, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSaatri201::TLinha kLinhaSaatri201;

using TOrvoNFSeProviderSaatri203 = TOrvoNFSeProviderSaatri201;
extern const TOrvoNFSeProviderSaatri203::TLinha kLinhaSaatri203;

}  // namespace orvo::nfse
