// nfse/providers/egoverneiss/nfse_r_egoverneiss.h — reading an eGoverneISS document back into the
// note. The kind is told by the root element: "NotaFiscal" (the writer's RPS, whatever its
// prefix, and its send forms "NotaFiscal_RTC" and "NotaFiscalLote_RTC_DTO") is an RPS and its
// fields are read; any other document is an NFS-e, of which only the link is read.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_eGoverneISS : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_eGoverneISS"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairEndereco(TNode ANode);
  void ExtrairTomador(TNode ANode);
};

}  // namespace orvo::nfse
