// nfse/providers/ctaconsult/nfse_r_ctaconsult.h — reading a CTAConsult document back: read as
// CTA's documents are (a text holding "NOTA" is an NFS-e, only its link taken; anything else an
// RPS, nothing read from it).
#pragma once
#include <string>

#include "nfse/providers/cta/nfse_r_cta.h"

namespace orvo::nfse {

using TNFSeR_CTAConsult = TNFSeR_CTA200;

}  // namespace orvo::nfse
