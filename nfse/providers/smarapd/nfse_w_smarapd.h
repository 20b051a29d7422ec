// nfse/providers/smarapd/nfse_w_smarapd.h — the SmarAPD RPS: one flat "nfd" document with
// lower-case element names, amounts with a decimal comma and dates as day/month/year, saved
// without XML declaration and with every empty element written as a start and an end tag.
//
// A note still without its NFS-e number goes as "numeronfd" "0" followed at the end by the RPS's
// number, series and date; a numbered note carries its number and none of the three.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_SmarAPD : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  TNode GravarFaturas();
  TNode GravarServicos();
  // The alert of more occurrences of ATag than the city takes; all are written all the same.
  void AlertarOcorrencias(const char* ATag, int AQuantidade);
};

}  // namespace orvo::nfse
