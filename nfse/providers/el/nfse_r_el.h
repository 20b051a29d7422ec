// nfse/providers/el/nfse_r_el.h — reading EL's RPS ("Rps") or NFS-e ("Nfse", as the provider
// assembles it from a query reply) back into the note.
//
// A text holding "<Nfse" is an NFS-e, anything else an RPS. Each item's total is its quantity
// times its unit value brought to two decimals, a half going to the even neighbour. The reply's
// "situacao" ("A" active, else cancelled) is read first and the document's "Status" overrides it.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_EL : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_EL"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;

  // The value brought to two decimals, a half going to the even neighbour (0.625 → 0.62).
  static double ArredondarMeioParaPar(double AValor);

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);

 private:
  void LerDadosPrestador(TNode ANode);
  void LerDadosTomador(TNode ANode);
  void LerIdentificacao(TNode ANode, TIdentificacao& AId);
  void LerEndereco(TNode ANode, TEndereco& AEndereco);
  void LerContato(TNode ANode, TContato& AContato);
  // The items of the "Servicos" under ANode (each "Servicos" one item when it holds no "Servico").
  void LerServicos(TNode ANode);
  void LerItem(TNode ANode);
  void LerValores(TNode ANode);
};

}  // namespace orvo::nfse
