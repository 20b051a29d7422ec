// nfse/providers/isscampinas/nfse_r_isscampinas.h — ISSCampinas's RPS and NFS-e documents read as
// ISSDSF's (the same layout).
#pragma once
#include <string>

#include "nfse/providers/issdsf/nfse_r_issdsf.h"

namespace orvo::nfse {

class TNFSeR_ISSCampinas : public TNFSeR_ISSDSF {
 public:
  using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
  std::string ClassName() const override { return "TNFSeR_ISSCampinas"; }
};

}  // namespace orvo::nfse
