// nfse/providers/ssinformatica/nfse_provider_ssinformatica.h — the SSInformatica provider (ABRASF
// 2.03).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"; the unit send's answer
// under "outputXML"/"nfseDadosMsg"). Every call carries in the SOAP Header a WS-Security user-name
// token made anew for the call: a nonce drawn from the system's cryptographic generator, the
// creation time in the configured state's zone, the issuer's CNPJ in Base64 as the password text,
// the token's Id made of the SHA-1 digest of the three; the user XML-escaped. The copies saved of
// the request show the password masked. The RPS is signed, rates go with two decimals.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_ssinformatica.cpp).
using TNFSeW_SSInformatica203 = TNFSeW_ABRASFv2;

// The client is the table of the call's form (nfse_provider_ssinformatica.cpp), with the
// WS-Security header made anew for each call; the saved copy shows its password masked.
extern const TChamadaAbrasf2 kChamadaSSInformatica203;
using TOrvoNFSeXWebserviceSSInformatica203 = TClienteDaChamada<kChamadaSSInformatica203>;
// A new WS-Security header (new nonce, the time now).
std::string CabecalhoSoapSSInformatica203(TOrvoNFSeX& AOwner);

// A row of the ABRASF 2.0x family whose client is the table of the call (the row makes it).
using TOrvoNFSeProviderSSInformatica203 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SSInformatica203, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSSInformatica203::TLinha kLinhaSSInformatica203;

}  // namespace orvo::nfse
