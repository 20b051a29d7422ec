// nfse/providers/eiss/nfse_w_eiss.h — the eISS note: {"NotaFiscal": {…}} with every member written
// (also when empty or zero) in the layout's order, the whole serialised text freed of accents.
// "ForaDoMunicipio" is whether the prestador's and the taker's municipalities differ; the taker's
// document kind is "1" for a person, "3" abroad, else "2".
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_eISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

}  // namespace orvo::nfse
