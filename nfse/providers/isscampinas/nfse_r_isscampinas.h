// nfse/providers/isscampinas/nfse_r_isscampinas.h — ISSCampinas's RPS and NFS-e documents read as
// ISSDSF's (the same layout).
#pragma once
#include <string>

#include "nfse/providers/issdsf/nfse_r_issdsf.h"

namespace orvo::nfse {

using TNFSeR_ISSCampinas = TNFSeR_ISSDSF;

}  // namespace orvo::nfse
