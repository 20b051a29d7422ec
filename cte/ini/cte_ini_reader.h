// cte/ini/cte_ini_reader.h — fills one CT-e, CT-e OS, GTV-e or simplified CT-e (TCTe) from the
// monitor's INI text form, in which a point-of-sale program hands a whole document over.
//
// The form is given as text or as the name of a file (foundation::CarregarIniDeArquivoOuTexto
// tells them apart, turns "\xHH" escapes into Windows-1252 bytes before the text is split, and
// reads a file as UTF-8, UTF-8 with a byte-order mark or Windows-1252). Its lines follow
// rtl::TMemIniFile: names without regard to case, the first section of a name wins with all
// its keys, a line without "=" is an absent key.
//
// After the layout version and the identification ("ide" with "toma3" and the references of
// a government purchase) the model and the type of "ide" choose the sections read: those of
// the CT-e, of the simplified CT-e, of the CT-e OS or of the GTV-e; a text of any other model
// holds only the identification. Then "cUF" is read again (by default the code of the
// issuer's state), the annulled CT-e and the processing data.
//
// A text written by the CT-e INI writer reads back whole: where the writer uses other names
// (the sender's country "PaisCod" and "Pais", the CT-e OS insurance "infSeg", the dangerous
// goods' "qTotEmb" and their "infTotAP" sections), they are read when the reader's own are
// absent.
//
// The document is not cleared: every list element read is appended and every section read
// overwrites the values it covers. A failure (an invalid text or file name, a missing file,
// a code outside a strict table, a date or time that does not read, a wagon number that is
// no integer) ends the reading at once and leaves in the document what was read before it.
#pragma once
#include <string_view>

#include "cte/codes/qzte_conversao_cte.h"

namespace orvo::cte {

class TCTe;

class TCTeIniReader {
 public:
  explicit TCTeIniReader(TCTe* AOwner) : CTe(AOwner) {}

  TCTe* CTe;  // not owned
  // The configuration of the CT-e component: the layout version taken when the text has no
  // "versao" (ve200 also chooses the rail keys of that layout), and the environment and the
  // emission form taken when "ide" has no "tpAmb" / "tpEmis".
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;
  int Ambiente = 0;
  int tpEmis = 0;

  // Fills CTe from the INI text or the file it names; true, or an exception.
  bool LerIni(std::string_view AIniString);
};

}  // namespace orvo::cte
