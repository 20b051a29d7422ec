// nfse/providers/actcon/nfse_provider_actcon.h — the Actcon providers (ABRASF 2.01 and 2.02).
//
// The message namespace is the municipality table's "XMLNameSpace" of the environment, the
// operation elements declare "xmlns:nfse" with the table's "NameSpace" and the SOAP action is the
// table's "SoapAction" followed by the operation, all of the environment in force at the call;
// the schemas lie in one folder per environment ("Producao"/"Homologacao" under the version's).
// Batches go asynchronously; the batch, the unit send, the cancellation and the substitution are
// signed. The header says version "1.00" while the batch carries the layout version.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Both versions are rows served by one provider (nfse_provider_actcon.cpp): their settings and the
// writer's options are data.
//  2.01: emission and competence as dates, the taker as "TomadorServico".
//  2.02: emission as date-time unless the Param "DataEmissao" holds "Date"; rates divided by 100
//        unless the Param "NaoDividir100" is there; the taker as "Tomador".
using TNFSeW_Actcon201 = TNFSeW_ABRASFv2;
using TNFSeW_Actcon202 = TNFSeW_ABRASFv2;

// The client and the schema folder of the environment in force, and the message namespace of the
// municipality's table, stay behaviour.
class TOrvoNFSeProviderActcon201
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The row's settings, then the environment's message namespace (a municipality whose table
  // names none keeps the layout's) and the header over it.
  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The version's folder, then "Homologacao" or "Producao" for the environment in force.
  std::string GetSchemaPath() override;
};
using TOrvoNFSeProviderActcon202 = TOrvoNFSeProviderActcon201;
extern const TOrvoNFSeProviderActcon201::TLinha kLinhaActcon201;
extern const TOrvoNFSeProviderActcon202::TLinha kLinhaActcon202;

}  // namespace orvo::nfse
