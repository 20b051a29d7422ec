// nfse/providers/ipm/nfse_r_ipm204.cpp — IPM's ABRASF 2.04 documents into the note.
#include "nfse/providers/ipm/nfse_r_ipm204.h"

#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

// IPM escapes its carriage returns twice ("&amp;#13;"): each becomes a line break that the parser
// keeps as CR LF (a bare CR LF in the text would reach the note as LF alone).
std::string TNFSeR_IPM204::NormatizarXml(std::string_view AXml) {
  return rtl::Trim(foundation::SubstituirTextoRapido(TNFSeR_ABRASFv2::NormatizarXml(AXml), "&amp;#13;", "&#13;\n"));
}

bool TNFSeR_IPM204::LerXmlNfse(TNode ANode) { return LerXmlNfseNoInvolucro(ANode, "item"); }

}  // namespace orvo::nfse
