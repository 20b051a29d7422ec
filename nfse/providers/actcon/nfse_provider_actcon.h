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
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

// Actcon 2.01: emission and competence as dates, the taker as "TomadorServico".
class TNFSeW_Actcon201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Actcon201"; }
  void AjustarOpcoesGravacao() override;
};

// Actcon 2.02: emission as date-time unless the Param "DataEmissao" holds "Date"; rates divided
// by 100 unless the Param "NaoDividir100" is there; the taker as "Tomador".
class TNFSeW_Actcon202 : public TNFSeW_Actcon201 {
 public:
  using TNFSeW_Actcon201::TNFSeW_Actcon201;
  std::string ClassName() const override { return "TNFSeW_Actcon202"; }
  void AjustarOpcoesGravacao() override;
};

class TOrvoNFSeProviderActcon201 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The version's folder, then "Homologacao" or "Producao" for the environment in force.
  std::string GetSchemaPath() override;
};

class TOrvoNFSeProviderActcon202 : public TOrvoNFSeProviderActcon201 {
 public:
  using TOrvoNFSeProviderActcon201::TOrvoNFSeProviderActcon201;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
};

}  // namespace orvo::nfse
