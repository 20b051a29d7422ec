// nfse_legacy/codes/pnfs_tab_servicos.h — the external services table "TabServicos.txt": the
// descriptions of the service-list items a user keeps beside the program, read instead of the
// built-in ones when the readers' option TabServicosExt is set.
#pragma once
#include <string>
#include <string_view>

namespace orvo::nfse_legacy {

// The description of the service-list item `codigo` (its digits, as the readers pass them) in
// "TabServicos.txt" of the folder `pasta` (the file name found without regard to letter case).
// The file is read afresh at every call, so an edit is seen at once; its coding follows a byte
// order mark, else UTF-8 when its bytes are well-formed UTF-8, else Windows-1252, and the answer
// is UTF-8. Lines end in CR LF, LF or CR. A line answers when its leading code (digits and points,
// after any blanks) has the code's digits, leading zeros aside: "0101 ..." and "01.01 ..." answer
// "101", "1010 ..." does not. The answer is the rest of the line without blanks and control
// characters at its ends; the first line with a non-empty answer wins. No file, an empty code or
// no line: the empty text. A file that exists but cannot be read raises rtl::EFOpenError.
std::string DescricaoTabServicosNFSe(std::string_view codigo, std::string_view pasta);

// The same with the file in the folder of the running program's file.
std::string DescricaoTabServicosNFSe(std::string_view codigo);

}  // namespace orvo::nfse_legacy
