// nfse/providers/giap/nfse_r_giap.h — reading a Giap "notaFiscal" document back into the note. A
// text holding "notaFiscal" is an NFS-e, any other an RPS; both are read the same way. The
// document carries no taker municipality code, phone or municipal registration: the code becomes
// "0", the others are cleared.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Giap : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Giap"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a text without a
  // document, else the parser's error.
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairDadosPrestador(TNode ANode);
  void ExtrairDadosServico(TNode ANode);
  void ExtrairDadosTomador(TNode ANode);
  void ExtrairDetalheServico(TNode ANode);
  void ExtrairItem(TNode ANode);
};

}  // namespace orvo::nfse
