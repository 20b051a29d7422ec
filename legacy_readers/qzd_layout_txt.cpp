// legacy_readers/qzd_layout_txt.cpp — the TXT layouts are built-in data files
// (resources/data/nfe_txt/layout_<version>.txt), one per version, written as the definitions
// read and upper-cased here.
#include "legacy_readers/qzd_layout_txt.h"

#include "resources/resources.h"

namespace orvo::legacy_readers {

std::string ObterLayoutTXT(std::string_view Versao) {
  if (Versao != "1.10" && Versao != "2.00" && Versao != "3.10" && Versao != "4.00") return {};
  const auto dados = resources::FindResource("nfe_txt/layout_" + std::string(Versao) + ".txt");
  if (!dados) return {};
  std::string layout(*dados);
  // ASCII letters only: the "¨" of the field names is two UTF-8 bytes that must stay as they are.
  for (char& c : layout)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return layout;
}

}  // namespace orvo::legacy_readers
