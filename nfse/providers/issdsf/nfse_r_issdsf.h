// nfse/providers/issdsf/nfse_r_issdsf.h — reading an ISSDSF "RPS" or an NFS-e the city returns
// back into the note. A text holding "NumeroNota" or "NumeroNFe" is an NFS-e; anything else an
// RPS. Municipality codes come as TOM codes and are turned back into IBGE codes with their names.
//
// The deduction texts are read by the reader's own table, which accepts "Despesas com
// Subempreitada" (what the writer writes) as well as "Despesas com Sub-empreitada", so a written
// RPS reads back with the deduction type it was written with. ISSCampinas reads the same way.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_ISSDSF : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_ISSDSF"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions); the parser's error for a text that is not XML.
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairDeducoes(TNode ANode);
  void ExtrairItens(TNode ANode);

 private:
  // The taker's municipality from ANode's TOM code "CidadeTomador" (when given), then its name
  // and, when the note has none, its state.
  void LerCidadeTomador(TNode ANode);
  // The five federal taxes and their rates.
  void LerTributosFederais(TNode ANode);
  // The taker's street type, street, number, complement and district type.
  void LerEnderecoTomador(TNode ANode);
  std::string ComQuebras(const std::string& ATexto) const;
};

}  // namespace orvo::nfse
