// nfse/providers/ipm/nfse_r_ipm204.cpp — IPM's ABRASF 2.04 documents into the note.
#include "nfse/providers/ipm/nfse_r_ipm204.h"

#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

namespace {
// IPM escapes its carriage returns twice ("&amp;#13;"): each becomes a line break that the parser
// keeps as CR LF (a bare CR LF in the text would reach the note as LF alone); the text trimmed.
constexpr TPassoLimpeza kLimpezaLeituraIPM204[] = {{TTipoPassoLimpeza::Renomear, "&amp;#13;", "&#13;\n"},
                                                   {TTipoPassoLimpeza::Aparar}};
}  // namespace

void AjustarLeituraIPM204(TNFSeR_ABRASFv2& ALeitor) {
  ALeitor.LimpezaDepois = kLimpezaLeituraIPM204;
  ALeitor.InvolucroDaNfse = "item";
}

}  // namespace orvo::nfse
