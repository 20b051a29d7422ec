// nfse/providers/ipm/nfse_w_ipm204.h — the RPS of IPM's municipalities on ABRASF 2.04: the ABRASF
// 2.0x RPS with rates of two decimals, the taker under "TomadorServico", the municipal tax code,
// the description and the municipality code of "Servico" in their second places (written only
// when filled), the complementary information when filled, and the tax-reform groups: the DPS
// group after the declaration (final consumer "1" or "2", no recipient, no "gReeRepRes") and
// IPM's result group at the end of "Servico".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeW_IPM204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  bool GerarXml() override;
  // The family's options, then IPM's: "Servico" closed by IPM's result group when it has a reducer
  // or a base.
  void AjustarOpcoesGravacao() override;
  // The base's group with "indFinal" "1" for a final consumer and "2" otherwise.
  TNode GravarIBSCBS(const TIBSCBSDPS& IBSCBS) override;
  // "indFinal" is changed in the group written: the fields stay elements.
  bool EditaOsCamposEscritos() const override { return true; }
};

}  // namespace orvo::nfse
