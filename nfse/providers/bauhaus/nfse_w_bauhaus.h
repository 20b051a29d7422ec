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

// The text as an integer, 0 when it is none (the JSON layouts' integer members).
int64_t InteiroJsonOuZero(const std::string& ATexto);

}  // namespace orvo::nfse
