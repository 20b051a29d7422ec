// nfse/providers/giss/nfse_r_giss.h — the Giss reader: the ABRASF 2.0x reader with the country
// codes read as ISO 3166 numeric codes, the "trib" and "IBSCBS" groups of "Valores", and the
// foreign-trade, federal-tax and total-tax sections of the INI form.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeR_Giss204 : public TNFSeR_ABRASFv2 {
 public:
  // The family's groups with the service's and the taker's country as ISO codes, and "trib" and
  // the IBS/CBS group after the values.
  explicit TNFSeR_Giss204(IOrvoNFSeXProvider& AOwner);
  std::string ClassName() const override { return "TNFSeR_Giss204"; }

  void LerSecaoValores(const rtl::TMemIniFile& AINIRec) override;

  // "tribMun", "tribFed" and "totTrib" of the group, each when present.
  void ExtrairTribValores(TNode ANode);
  // The municipal taxation; the note's ISS retention follows its "tpRetISSQN".
  void ExtrairTribMun(TNode ANode);
  // The federal taxation; each retained amount above zero also becomes the note's value.
  void ExtrairTribFed(TNode ANode);
  // The approximate taxes; an absent or empty "indTotTrib" reads as "1".
  void ExtrairTotTrib(TNode ANode);
};

}  // namespace orvo::nfse
