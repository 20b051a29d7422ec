// nfse/providers/isslencois/nfse_w_isslencois.h — the ISSLencois RPS: the document "Nota" (layout
// version "1.1") with the RPS number and date ("PASNF"), the taker, the place and description of
// the service, eleven amounts (the rate with six decimals, the others with two), the e-mail and
// taxation flags and, for a note taxed in another municipality, the withholding group.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_ISSLencois : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  TNode GravarPASNF();
  // Always written; empty when the taker has no document, name, street, phone or e-mail.
  TNode GravarTomador();
  TNode GravarEndereco();
  TNode GravarRecolhimentoFora();
};

}  // namespace orvo::nfse
