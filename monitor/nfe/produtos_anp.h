// monitor/nfe/produtos_anp.h — the fuel products of the national petroleum agency (ANP): the
// description an NF-e fuel item carries for its product code. The table is built into the
// program (resource "anp/produtos_anp.txt": one product a line, the nine-digit code, a tab,
// the description), in the alphabetical order of the descriptions.
#pragma once
#include <string>
#include <string_view>

namespace orvo::monitor {

// The description of the product whose code equals `codigo` once blanks and control
// characters are cut from both ends (compared exactly: "210.203.001" or "0210203001" are not
// found); empty text for a code the table does not hold. Raises nothing.
std::string DescricaoProdutoANP(std::string_view codigo);

}  // namespace orvo::monitor
