// nfse/providers/infisc/nfse_r_infisc.h — reading an Infisc "NFS-e" document (an RPS sent earlier
// or an NFS-e the city returned), version 1.00 or 1.01, back into the note. One reader serves both
// versions: it reads whatever elements of either it finds.
//
// The note's service items, expenses and installments are emptied before the reading and filled
// one appended entry per element, so reading a returned NFS-e into a note that already held
// entries gives the same note as reading it into an empty one, and a "det" without "serv" adds
// nothing and shifts nothing.
//
// A 1.00 document's "anulada" and "Observacoes/xinf" (either spelling of "xinf") are kept unless
// the 1.01 "cancelada" and "infAdic" elements are there to replace them. Integer elements read
// their digits (0 without); an integer element, a code or the regime whose text is no value of
// its kind stops the reading naming the field.
//
// "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
// root; a "natOp" that is no nature code raises the conversion's text, and a text that does not
// parse the parser's error.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Infisc : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Infisc"; }
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);

 private:
  void LerId(TNode ANode);
  void LerPrestador(TNode ANode);
  void LerEndereco(TNode ANode, TEndereco& AEndereco);
  void LerTomador(TNode ANode);
  void LerObra(TNode ANode);
  void LerItens(TNode ANode);
  void LerServico(TNode ANode, TItemServicoCollectionItem& AItem);
  void LerTotal(TNode ANode);
  void LerDespesas(TNode ANode);
  void LerTransportadora(TNode ANode);
  void LerFaturas(TNode ANode);
  void LerInformacoesAdicionais(TNode ANode);
};

using TNFSeR_Infisc101 = TNFSeR_Infisc;

}  // namespace orvo::nfse
