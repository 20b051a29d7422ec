// cte/ini/cte_ini_writer.h — one CT-e, CT-e OS, GTV-e or simplified CT-e (TCTe) written as
// the monitor's INI text form, the form the point-of-sale program reads a document back in.
//
// A document whose access key (infCTe.Id, with or without the "CTe" prefix) is not valid is
// refused with EOrvoCTeException and no text. Otherwise the text holds "infCTe", "ide" (with
// "toma3" and the references of a government purchase), the sections of the document's model
// and type, and "procCTe" when the document carries an authorisation status.
//
// The text: sections in the order of their first write, keys in the order of their first
// write (a key written again keeps its place), no empty line, every line ended by CR LF. The
// section names and the value forms are those of the reader (cte_ini_formulario.h): amounts
// and reals in the Brazilian general number format, dates day/month/year, date-times with
// the time left out at midnight.
//
// The documents carried that share a number ("infNF", "infNFe" and "infOutros" 001...) share
// their unit sections: the first document under a number that has a unit writes it. The
// paper and electronic previous documents of one issuer are numbered on across all its
// groups of previous documents, so none replaces another.
//
// A list longer than its counter can name (999 elements, 99 for "autXML", "pgtoVinc" and the
// complemented CT-e keys, 9999 for the NF-e keys carried) is refused with EOrvoCTeException
// naming the group and its limit, and no text: a cut list would lose documents silently.
#pragma once
#include <string>

namespace orvo::cte {

class TCTe;

class TCTeIniWriter {
 public:
  explicit TCTeIniWriter(TCTe* AOwner) : CTe(AOwner) {}

  TCTe* CTe;  // not owned

  // The INI text of CTe; the document is not changed.
  std::string GravarIni();
};

}  // namespace orvo::cte
