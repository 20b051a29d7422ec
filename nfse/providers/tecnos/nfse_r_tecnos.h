// nfse/providers/tecnos/nfse_r_tecnos.h — the Tecnos reader: the ABRASF 2.0x reader, the
// provider's code tables reading Tecnos's codes, a returned NFS-e read through Tecnos's extra
// "tcCompNfse" level, an RPS through its "tcDeclaracaoPrestacaoServico" level, and Tecnos's
// construction-work group.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeR_Tecnos201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_Tecnos201"; }

  // "tcCompNfse" then "Nfse" under the node, each optional; then the cancellation, substitution
  // and link of the node; then the Simples Nacional option inverted (see the source).
  bool LerXmlNfse(TNode ANode) override;
  // An RPS's declaration read through its "tcDeclaracaoPrestacaoServico" level when it has one.
  void ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) override;
  // Place, work code, ART, renovation flag, property register and the work's address.
  void ExtrairConstrucaoCivil(TNode ANode) override;

  // ---- Tecnos's INI sections ------------------------------------------------------------------
  void LerSecaoConstrucaoCivil(const rtl::TMemIniFile& AINIRec) override;
  void LerSecaoServico(const rtl::TMemIniFile& AINIRec) override;
  // "IBSCBSValores" only, in place of the shared DPS IBS/CBS sections.
  void LerSecaoIBSCBSDPS(const rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS) override;
};

}  // namespace orvo::nfse
