// nfse/providers/cta/nfse_r_cta.h — reading a CTA document back: a text holding "NOTA" is an
// NFS-e (only its link is taken, from its other information), anything else an RPS (nothing is
// read from it; the city keeps the RPS data).
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_CTA200 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_CTA200"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
};

}  // namespace orvo::nfse
