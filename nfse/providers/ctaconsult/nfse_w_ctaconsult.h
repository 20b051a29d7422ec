// nfse/providers/ctaconsult/nfse_w_ctaconsult.h — the CTAConsult note document: the root "nfse"
// (no namespace) holding the provider, the taker, the intermediary (only with one), the service
// performed, the deductions and the note's details (items, totals, federal taxes). The send keeps
// only the root's content: those groups go straight into the city's "nfseLote".
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_CTAConsult : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

}  // namespace orvo::nfse
