// nfse/providers/bhiss/nfse_w_bhiss.cpp — BHISS's reader's normalisation.
#include "nfse/providers/bhiss/nfse_w_bhiss.h"

#include "foundation/util_strings.h"

namespace orvo::nfse {

std::string TNFSeR_BHISS::NormatizarXml(std::string_view AXml) {
  // Before the layout's normalisation, which escapes a bare "&" and so would keep the pair.
  return TNFSeR_ABRASFv1::NormatizarXml(foundation::SubstituirTextoRapido(AXml, "&>", " "));
}

}  // namespace orvo::nfse
