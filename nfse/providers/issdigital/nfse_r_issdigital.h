// nfse/providers/issdigital/nfse_r_issdigital.h — the ISSDigital reader on ABRASF 2.00: the
// layout's reading unchanged, under ISSDigital's own class name.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

using TNFSeR_ISSDigital200 = TNFSeR_ABRASFv2;

}  // namespace orvo::nfse
