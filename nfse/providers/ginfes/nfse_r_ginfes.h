// nfse/providers/ginfes/nfse_r_ginfes.h — the Ginfes reader: the ABRASF 1.00 reader as it is; the
// groups Ginfes returns in its own way come with the Ginfes RPS batches.
#pragma once

#include "nfse/abrasf/nfse_r_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeR_Ginfes : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

}  // namespace orvo::nfse
