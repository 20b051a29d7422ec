// nfe/nfe_ini_writer.h — writes one NF-e or NFC-e (TNFe) as the monitor's INI form, the text
// the INI reader (nfe/nfe_ini_reader.h) reads back; the monitor answers some commands with it.
//
// Writing rules:
// - Sections in a fixed order, each written whole once a group is written: every key of the
//   group, empty texts and zeros included (the export group leaves out its older state key when
//   empty, so that the reader, which looks at it first, reads the exit state). Numbered sections carry the entry's position in
//   its list with leading zeros ("pag001", "autXML01", "NVE001002"); a position is consumed
//   also by an entry that writes nothing, so a skipped export detail leaves a gap.
// - The text: "[section]" lines and their "key=value" lines, every line ended by CR LF, no
//   empty line. Text values are written as held: nothing trims or escapes them, so a value
//   holding a line break splits its line.
// - Values under the Brazilian settings: amounts, quantities and rates held with four
//   decimals as the value they stand for, and the floating values, in the general form with
//   "," ("10,5", "4", "0"); dates "dd/mm/yyyy"; date-times "dd/mm/yyyy hh:nn:ss", the time left
//   out at midnight; dhCont always with the time; an unset date is written as 30/12/1899.
// - Codes are the layout codes of the NF-e code tables.
// - Where the reader does not read back what is written: the infNFe ID, the issuer's state
//   code written in Identificacao, the model of a fiscal-printer reference (under "modelo"),
//   the item's own nItem, the protocol section procNFe, the change written in the last payment
//   only, medicines of layouts before 4.00 (written without their ANVISA code), and entries
//   whose list key is empty (the reader's list ends there).
#pragma once
#include <string>

namespace orvo::nfe {

class TNFe;

class TNFeIniWriter {
 public:
  // Binds the writer to the document (not owned).
  explicit TNFeIniWriter(TNFe* AOwner);

  TNFe* NFe;  // not owned

  // The INI text of the document, built afresh from the model. Raises EOrvoNFeException
  // "NFe Inconsistente para gerar INI. Chave Inválida." when infNFe's Id is not a valid
  // access key; nothing is written then.
  std::string GravarIni() const;
};

}  // namespace orvo::nfe
