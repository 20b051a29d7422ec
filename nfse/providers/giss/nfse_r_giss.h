// nfse/providers/giss/nfse_r_giss.h — the Giss reader: the ABRASF 2.0x reader with the country
// codes read as ISO 3166 numeric codes, the "trib" and "IBSCBS" groups of "Valores", and the
// foreign-trade, federal-tax and total-tax sections of the INI form.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeR_Giss204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_Giss204"; }

  int ExtrairCodigoPaisServico(TNode ANode) override;
  int ExtrairCodigoPaisEndereco(TNode ANode) override;
  // The base's values, then "trib" and the IBS/CBS group of "Valores".
  void ExtrairValores(TNode ANode) override;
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
