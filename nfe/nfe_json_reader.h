// nfe/nfe_json_reader.h — fills one NF-e or NFC-e (TNFe) from its JSON form: the object "NFe"
// holding "infNFe" (and "infNFeSupl" for an NFC-e), every group of the XML layout as an object
// under its tag name, every repeated group as an array of objects.
//
// Reading rules:
// - Member names compare exactly, letter case included; members the form does not name are
//   ignored; a missing or null member reads as absent (empty text, 0, the zero date, the
//   empty code); a missing or null group is not read and keeps the document's values, except
//   "dest", whose absence marks the recipient as not a taxpayer (indIEDest "9").
// - Integers are cut to their integer part; amounts (four decimals) and reals accept a number
//   or a string holding a number with "." as decimal separator, any other string raises
//   rtl::EConvertError; dates are "yyyy-MM-dd"; date-times are read by character position and
//   their zone designator is ignored (no zone conversion).
// - Codes go through the NF-e code tables: the lenient ones give the table's first value for
//   a code they do not know, the strict ones raise EOrvoException "Valor string inválido
//   para <type>: <code>".
// - A group or list holding a value of another JSON kind, a list element that is neither an
//   object nor null, and a plain value holding an object or array raise the JSON library's
//   type error. A null list element adds an entry with every value absent.
// - The document is not cleared first: the items, advance-payment references, observations
//   and agricultural prescriptions are appended; the other lists are emptied before they are
//   read. Every failure ends the reading at once and leaves what was read so far.
// Nothing is computed or checked: totals, the access key and its digit come as written.
#pragma once
#include <string>

namespace orvo::nfe {

class TNFe;

class TNFeJSONReader {
 public:
  // Binds the reader to the document (not owned).
  explicit TNFeJSONReader(TNFe* AOwner);

  TNFe* NFe;  // not owned

  // Reads the JSON form given as text, or the name of a file holding it, into NFe; true, or
  // an exception:
  // - std::runtime_error "String JSON informada não é válida" for a text (or file text) not
  //   enclosed in braces or brackets, a missing file and the empty text;
  // - the JSON library's parse error for text that is not JSON, its type error for a
  //   top-level array and for members of the wrong kind;
  // - std::runtime_error "Objeto JSON incorreto. Chave \"NFe\" não encontrada" and
  //   "Objeto JSON incorreto. Chave \"infNFe\" não encontrada" for a missing frame;
  // - EOrvoException for a code outside a strict table; rtl::EConvertError for a number,
  //   date or date-time that does not read.
  bool LerJSON(const std::string& AData);
};

}  // namespace orvo::nfe
