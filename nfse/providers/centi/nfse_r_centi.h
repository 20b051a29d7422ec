// nfse/providers/centi/nfse_r_centi.h — reading a Centi NFS-e or RPS (ABRASF 2.02 shape) into the
// note, with Centi's own rules for the values:
//
// - the NFS-e's "ValoresNfse" win over the declaration's "Valores" (a value of "Valores" is taken
//   only where "ValoresNfse" left the field at zero); "ValorServicos" is the net value when the
//   NFS-e gives none; the net value is always worked out again from the service value, the
//   federal and other retentions, the retained ISS and both discounts;
// - the taker as "TomadorServico" or "Tomador", its address and contact found also inside
//   "IdentificacaoTomador";
// - the NFS-e's "Observacao" wins over the declaration's "InformacoesComplementares";
// - an RPS whose status is cancelled marks the note cancelled.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Centi202 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Centi202"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions); true otherwise.
  bool LerXml() override;

 protected:
  virtual rtl::TDateTime ExtrairCompetencia(TNode ANode);
  virtual rtl::TDateTime ExtrairDataEmissaoRps(TNode ANode);
  virtual rtl::TDateTime ExtrairDataEmissao(TNode ANode);

  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairInfNfse(TNode ANode);
  void ExtrairValoresNfse(TNode ANode);
  void ExtrairDeclaracaoPrestacaoServico(TNode ANode);
  void ExtrairInfDeclaracaoPrestacaoServico(TNode ANode);
  void ExtrairRps(TNode ANode);
  void ExtrairIdentificacaoRps(TNode ANode, TIdentificacaoRps& AIdentificacao, std::string_view AGrupo);
  void ExtrairServico(TNode ANode);
  void ExtrairValores(TNode ANode);
  void ExtrairPrestador(TNode ANode);
  void ExtrairIdentificacaoPrestador(TNode ANode);
  void ExtrairEndereco(TNode ANode, std::string_view AGrupo, TEndereco& AEndereco, bool ACodigoPais);
  void ExtrairContato(TNode ANode, TContato& AContato);
  void ExtrairTomador(TNode ANode);
  void ExtrairIdentificacaoTomador(TNode ANode);
  void ExtrairIntermediario(TNode ANode);
  void ExtrairConstrucaoCivil(TNode ANode);

 private:
  // The text with every line-break text of the provider made CR LF.
  std::string ComQuebrasCenti(const std::string& ATexto) const;
};

}  // namespace orvo::nfse
