// mdfe/ini/mdfe_ini.h — the MDF-e INI text form of the monitor: TMDFeIniReader fills a TMDFe
// from INI text (or a file holding it) and TMDFeIniWriter turns a TMDFe into that text.
//
// Sections and keys follow the element names of the layout. Repeated groups are runs of
// numbered sections (CARR001, CARR002...), nested groups carrying their parents' numbers first
// (aver001002 is the second endorsement of the first insurance). A group holds at most 9, 99 or
// 999 sections by the width of its number: the reader stops at the last number the width can
// name, and the writer refuses a longer list rather than write names that repeat.
//
// Dates go out as the date alone (dd/mm/yyyy) and come back at midnight; decimals go out in the
// general float form with a comma; both are read and written with the fixed Brazilian settings,
// never the process locale, and the reader also takes "." as the decimal separator.
//
// The reader appends to the document's lists and never empties them first. The key ID of
// section infMDFe, the protocol section procMDFe, Ide.tpAmb, Ide.cDV, the 1.00 places of the
// road group and the paper documents (infCT, infNF) are not read; the last three are not
// written either.
#pragma once
#include <string>

#include "mdfe/model/mdfe_classes.h"

namespace orvo::mdfe {

class TMDFeIniReader {
 public:
  explicit TMDFeIniReader(TMDFe* AOwner) : MDFe(AOwner) {}

  TMDFe* MDFe;  // not owned
  TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;  // the configured layout version
  int Ambiente = 2;                           // the configured environment (not used here)
  int tpEmis = 1;                             // the configured emission form's code

  // Reads INI text, or the file it names, into MDFe; true, or an exception
  // ("String INI informada não é válida.", "Arquivo: %s não encontrado.", a date that does not
  // convert). What was read before a failure stays in the document.
  bool LerIni(const std::string& AIniString);
};

class TMDFeIniWriter {
 public:
  explicit TMDFeIniWriter(TMDFe* AOwner) : MDFe(AOwner) {}

  TMDFe* MDFe;  // not owned

  // The INI text of MDFe: CR LF line ends, no empty line. Raises EOrvoMDFeException for a
  // document whose Id is not a valid access key, or whose list is longer than its group holds.
  std::string GravarIni();
};

}  // namespace orvo::mdfe
