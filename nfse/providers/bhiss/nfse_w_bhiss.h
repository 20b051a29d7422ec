// nfse/providers/bhiss/nfse_w_bhiss.h — the BHISS RPS writer (the ABRASF 1.00 RPS without the
// taker's country code, the item code formatted without a leading zero ("1.05"), the rate divided
// by 100 unless the municipality says "NaoDividir100") and reader.
#pragma once
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

// The options are the row's (nfse_provider_bhiss.cpp).
using TNFSeW_BHISS = TNFSeW_ABRASFv1;

// The reader is the layout's; every "&>" of a text is read as a blank (the row's clean-up).
using TNFSeR_BHISS = TNFSeR_ABRASFv1;

}  // namespace orvo::nfse
