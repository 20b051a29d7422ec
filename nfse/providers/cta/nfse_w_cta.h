// nfse/providers/cta/nfse_w_cta.h — the CTA RPS (layout 200): the root "Rps" without namespace
// holding the RPS identification, exactly five service groups "Servico1" to "Servico5" (the note's
// first five items; the groups beyond its items hold zeros), the totals, the tax information, the
// withholdings, the remarks, the taker and the taker's address.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_CTA200 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  // The five groups; FpValorTotalDosServicos becomes the sum of the totals written.
  void GravarServicos(dfe::TOrvoXmlNode* ARaiz);

  double FpValorTotalDosServicos = 0;
};

}  // namespace orvo::nfse
