// nfse/providers/bauhaus/nfse_w_bauhaus.h — the Bauhaus RPS: one JSON object {"DadosNota": {…}}
// with its members in the layout's order, every member written also when empty or zero. Integers
// that the note keeps as text (municipality, nature, activity code, RPS number and series, the
// taker's municipality and postal code) go as 0 when they are no number; every text goes through
// the JSON writer, so quotes, backslashes and control characters arrive escaped.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_Bauhaus : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  // The JSON text in the text content (ConteudoTxt); true.
  bool GerarXml() override;
};

// The text as an integer for the JSON layouts' integer members: 0 when it is empty (a member the
// note leaves out); a text that is no number stops the writing with an error naming the member
// `ACampo` and the text, never sent as 0. A postal code goes by its digits (`ACep`).
int64_t InteiroJson(const char* ACampo, const std::string& ATexto, bool ACep = false);

}  // namespace orvo::nfse
