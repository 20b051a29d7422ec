// nfse/providers/geisweb/nfse_r_geisweb.h — reading a GeisWeb document back into the note: a text
// holding "Nfse" anywhere (even inside a description) is an NFS-e, any other an RPS.
//
// The NFS-e's net value is worked out once every amount is read (the federal withholdings come
// after the service group): services minus INSS minus the ISS withheld; an assessment type "C" is a
// cancelled note.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_GeisWeb : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_GeisWeb"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." without a root.
  bool LerXml() override;

 protected:
  void LerXmlNfse(TNode ANode);
  void LerXmlRps(TNode ANode);
  // Steps shared by both forms: the RPS number, the service, the provider, the taker, the issuing
  // municipality, the withholdings, NCM/NBS, the IBS/CBS group and the link.
  void LerComum(TNode ANode);
  void ExtrairServico(TNode ANode);
  void ExtrairPrestadorServico(TNode ANode);
  void ExtrairTomadorServico(TNode ANode);
  void ExtrairEndereco(TNode ANode, TEndereco& AEndereco, bool ASoDigitosNaCidade);
  void ExtrairOutrosImpostos(TNode ANode);
  rtl::TDateTime DataGeisWeb(TNode ANode, std::string_view ANome);
};

}  // namespace orvo::nfse
