// nfse/providers/governa/nfse_r_governa.h — reading a Governa RPS ("tcRps") or NFS-e ("Nfse")
// document back into the note.
//
// A text holding "tcRps" anywhere is an RPS, anything else an NFS-e. The RPS rebuilds the amounts
// from its items (each item one unit of its unit value): the services, the base after the
// unconditioned discount, the ISS by the rate, the withheld ISS when the form of collection is
// withholding at source, and the net and total amounts. In the free texts the provider's
// line-break text becomes CR LF.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Governa : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Governa"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  // The items of "tcItensRps" and the amounts they give.
  void ExtrairItensRps(TNode ANode);
};

}  // namespace orvo::nfse
