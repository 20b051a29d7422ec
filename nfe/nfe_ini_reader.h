// nfe/nfe_ini_reader.h — fills one NF-e or NFC-e (TNFe) from its INI form, the plain-text
// form in which a point-of-sale program hands a whole document to the monitor.
//
// The form is given as text or as the name of a file (foundation::CarregarIniDeArquivoOuTexto
// tells them apart, turns "\xNN" escapes of a one-line text into bytes and reads a file by
// its byte-order mark, else as UTF-8 when its bytes are valid UTF-8, else as Windows-1252).
// Its lines follow the rules of rtl::TMemIniFile: names without regard to case, the first of
// two sections or keys of one name counts, a key without "=" is absent, ";" lines are
// comments, quotes stay in the value.
//
// Values: where a key has older names, the first name wins whenever it is present (even
// empty) and the older ones are read only when it is absent. Integers fall back to their
// default on an empty or unreadable value; decimals accept "." and "," (every separator but
// the last is a thousands mark) and a field of four places keeps the value rounded half to
// even; date-times are read in the short-date order with any zone dropped. Codes go through
// the lenient conversions (a code outside the table gives the table's first value) or the
// strict ones (a code outside the table raises "Valor string inválido para <Type>: <code>").
//
// The document is not cleared: the groups the form names are overwritten and every list
// entry read is appended. A failure (an invalid form or file name, a missing file, a strict
// code outside its table, a date that does not read, a strict integer that is no integer)
// ends the read at once and leaves in the document what was read before it.
#pragma once
#include <string_view>

#include "nfe/codes/qzd_conversao_nfe.h"

namespace orvo::nfe {

class TNFe;

class TNFeIniReader {
 public:
  explicit TNFeIniReader(TNFe* AOwner);

  TNFe* NFe;  // not owned
  // The configuration of the document list: the layout version written when the form has
  // no infNFe versao, and the environment and emission form when it has no tpAmb / tpEmis.
  TqzdVersaoDF VersaoDF = TqzdVersaoDF::ve400;
  int Ambiente = 2;
  int tpEmis = 1;

  // Fills NFe from the form (text or file name); true, or an exception.
  bool LerIni(std::string_view AIniString);
};

}  // namespace orvo::nfe
