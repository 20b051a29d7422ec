// nfse/providers/deiss/nfse_provider_deiss.h — the DeISS provider (ABRASF 2.03).
//
// The operation elements carry "tns:", bound in the envelope to the municipality table's
// "NameSpace" of the environment in force; the SOAP action is the table's "SoapAction" of that
// environment followed by the operation. Replies are rewritten as UTF-8 before anything else.
// The RPS's ISS value is written by a rule on retention and incidence (see TNFSeW_DeISS203).
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The family's writer with the row's options: rates with two decimals; the tax values,
// discounts, deductions, other retentions and the taker's country always written; "ValorIss" left
// out when the ISS is not withheld and falls due in the provider's own city, otherwise written
// when the taker is no tax substitute, left out when it is.
using TNFSeW_DeISS203 = TNFSeW_ABRASFv2;

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_deiss.cpp).
using TOrvoNFSeProviderDeISS203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_DeISS203, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderDeISS203::TLinha kLinhaDeISS203;

}  // namespace orvo::nfse
