// nfse/providers/bhiss/nfse_w_bhiss.h — the BHISS RPS writer (the ABRASF 1.00 RPS without the
// taker's country code, the item code formatted without a leading zero ("1.05"), the rate divided
// by 100 unless the municipality says "NaoDividir100") and reader.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

// The options are the row's (nfse_provider_bhiss.cpp).
using TNFSeW_BHISS = TNFSeW_ABRASFv1;

// The BHISS reader: the layout's, with every "&>" of a text read as a blank.
class TNFSeR_BHISS : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string ClassName() const override { return "TNFSeR_BHISS"; }
  std::string NormatizarXml(std::string_view AXml) override;
};

}  // namespace orvo::nfse
