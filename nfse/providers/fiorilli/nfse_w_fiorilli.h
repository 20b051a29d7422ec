// nfse/providers/fiorilli/nfse_w_fiorilli.h — the Fiorilli RPS writer and reader (ABRASF 2.00).
//
// The writer is the ABRASF 2.0x one with Fiorilli's options: the competence as a date without
// time, the service item code as given, the taker's country only when filled, no NBS code, and
// the description and the municipality of the service at their second places. The reader is the
// ABRASF 2.0x reader as it is.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeW_Fiorilli200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Fiorilli200"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_Fiorilli200 = TNFSeR_ABRASFv2;

}  // namespace orvo::nfse
