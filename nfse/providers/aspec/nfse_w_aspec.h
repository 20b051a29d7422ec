// nfse/providers/aspec/nfse_w_aspec.h — the Aspec RPS: "[" + one flat JSON object + "]", every
// member written (also when empty or zero) in the layout's order. The prestador and the taker go
// under "cpf…" when their document has exactly 11 digits, else "cnpj…", the value as stored; the
// taker's phone gives "dddFixoTomador" (characters 1 to 3) and "telefoneFixoTomador" (up to 11
// characters from the 3rd: the third digit is in both, as the service reads it); "tokenRPS" is the
// issuer's access key. The RPS number and the place-of-service municipality are converted strictly:
// a text that is no integer raises the conversion's error and nothing is sent.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_Aspec : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

}  // namespace orvo::nfse
