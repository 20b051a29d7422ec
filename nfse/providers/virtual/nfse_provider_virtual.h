// nfse/providers/virtual/nfse_provider_virtual.h — the Virtual provider (ABRASF 2.02).
//
// The operations are "nfse:<operation>Request" with the header and the message escaped, "nfse"
// bound to the layout's site address in the envelope; the SOAP actions are the fixed texts of the
// city's installation: that address, "action/awsnfsebarradogarcas." and the operation in capitals.
// The answer lies under "return" and "outputXML". No client certificate, nothing signed. The
// note's Id is the two-character text of two double quotes, whatever its RPS number.
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The namespace of the operations, also the start of their SOAP actions.
inline constexpr const char* kSiteAbrasfVirtual = "http://www.abrasf.org.br/";

// The values, rates, discounts, retentions and intermediary data always written; both Ids two
// double quotes: the family's writer with the row's options.
using TNFSeW_Virtual202 = TNFSeW_ABRASFv2;

using TNFSeR_Virtual202 = TNFSeR_ABRASFv2;

// The client is the table of the call's form (nfse_provider_virtual.cpp): the answer under
// "return" and "outputXML"; a reply holding it directly under "return" is read there too.
extern const TChamadaAbrasf2 kChamadaVirtual202;
using TOrvoNFSeXWebserviceVirtual202 = TClienteDaChamada<kChamadaVirtual202>;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_virtual.cpp).
using TOrvoNFSeProviderVirtual202 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Virtual202, TNFSeR_Virtual202>;
extern const TOrvoNFSeProviderVirtual202::TLinha kLinhaVirtual202;

}  // namespace orvo::nfse
