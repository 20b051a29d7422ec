// nfse/providers/governa/nfse_w_governa.h — the Governa RPS: the document "tcRps" of flat "ts"
// fields and a list of service items, in its two layouts (1.01 for a municipality on version
// 1.01, 1.00 for every other version), which differ only in how the competence and the issue
// date are written.
//
// Every field is written, also when empty (an alert then says so), and the amounts with two
// decimals and a comma ("0,00" for zero). A note without a collection regime writes the taxation
// form "11" and the collection type instead of the regime, its form, the dates and the place of
// the service.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_Governa : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  // "tcInfRps".
  TNode GravarInfRps();
  // "tcItensRps" holding the items.
  TNode GravarItensRps();
  // The "tcItemRps" elements into AItens (all of them; more than 20 gives an alert).
  void GravarItemRps(dfe::TOrvoXmlNode& AItens);
};

}  // namespace orvo::nfse
