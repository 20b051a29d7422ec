// legacy_readers/qzd_layout_txt.h — the record definitions of the pipe-separated NF-e TXT
// layout, versions 1.10, 2.00, 3.10 and 4.00.
#pragma once
#include <string>
#include <string_view>

namespace orvo::legacy_readers {

// The layout of a TXT version: one definition a line, each "<group>", blanks, the record
// identifier and, for each field, "|" + the field name + "¨" (the "¨" closes the name, so
// that looking up VBC never stops at VBCST). The first two lines are the header definition
// "NOTA FISCAL|1" and the "A|<version>|^id^" definition. Every definition is upper-cased, so
// look-ups by record or field name ignore case. Any text other than "1.10", "2.00", "3.10"
// or "4.00" gives the empty text.
std::string ObterLayoutTXT(std::string_view Versao);

}  // namespace orvo::legacy_readers
