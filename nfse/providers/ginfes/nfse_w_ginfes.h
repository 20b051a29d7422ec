// nfse/providers/ginfes/nfse_w_ginfes.h — the Ginfes RPS writer: the ABRASF 1.00 writer as it is;
// the groups Ginfes writes in its own way come with the Ginfes RPS batches.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  std::string ClassName() const override { return "TNFSeW_Ginfes"; }
};

}  // namespace orvo::nfse
