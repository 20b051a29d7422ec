// nfse/providers/issdigital/nfse_r_issdigital.h — the ISSDigital reader on ABRASF 2.00: the
// layout's reading unchanged, under ISSDigital's own class name.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeR_ISSDigital200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_ISSDigital200"; }
};

}  // namespace orvo::nfse
