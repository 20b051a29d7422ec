// nfse/providers/isslencois/nfse_r_isslencois.h — reading an ISSLencois "Nota" back into the note:
// the RPS form (a text holding "PASNF") or the NFS-e the city returns (anything else).
//
// The NFS-e: "Situacao" exactly "0" is a cancelled note; the totals are worked out from the
// amounts read; the complementary information items are joined with CR LF.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_ISSLencois : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_ISSLencois"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairEndereco(TNode ANode);
  void ExtrairPASNF(TNode ANode);
  void ExtrairRecolhimentoFora(TNode ANode);
  void ExtrairTomador(TNode ANode);
  void ExtrairInformacoes(TNode ANode);
};

}  // namespace orvo::nfse
