// nfse/abrasf/nfse_r_abrasf_v2.h — the reader of the ABRASF 2.0x layouts: the RPS declaration the
// ABRASF 2.0x writer produces, or an NFS-e as a municipality returns it, with its cancellation and
// substitution groups; and the note's INI form, section by section.
//
// The reader is tolerant: it finds each element among the children of its group by local name
// (letter case counting) whatever its prefix, accepts the names of several layout variants for
// one datum, reads an absent element as empty or zero (emptying its field) and never rejects a
// document for missing content. The groups of an NFS-e and of a declaration ("Nfse", "InfNfse",
// "InfDeclaracaoPrestacaoServico", "Rps", "Servico", "Valores", the parties with their
// identifications, addresses and contacts, the cancellation's "Confirmacao" and
// "InfConfirmacaoCancelamento" ...) are field lists (nfse/abrasf/nfse_r_abrasf_campos.h) a
// provider-version's row edits; the virtual operations are the hooks of the municipal readers that
// read a group otherwise, and the non-virtual Extrair... operations the pieces their readings call.
#pragma once
#include <string>
#include <string_view>

#include "nfse/abrasf/nfse_r_abrasf_comum.h"

namespace orvo::nfse {

class TNFSeR_ABRASFv2;

// The ABRASF 2.0x reader's groups: made once, the first time a reader is made, and copied into
// each reader, whose row may edit its copy.
struct TCamposAbrasf2 {
  using TCampos = TListaDeLeitura<TNFSeR_ABRASFv2>;

  // ---- The groups, in the order their fields are read ---------------------------------------------
  // The "Nfse" element: its "InfNfse" (CamposInfNfse).
  TCampos CamposNfse;
  // "InfNfse": number, codes, dates, texts, values, parties, the declaration.
  TCampos CamposInfNfse;
  // "InfDeclaracaoPrestacaoServico" (or the RPS's root): the RPS, services, parties, regimes, texts.
  TCampos CamposDeclaracao;
  // "Rps": identification, issue date, status, replaced RPS.
  TCampos CamposRps;
  // The NFS-e's "PrestadorServico" (or "Prestador"): identification, names, address, contact.
  TCampos CamposPrestadorServico;
  // "Servico" (or its "tcDadosServico"): values, codes, description, places, withholdings.
  TCampos CamposServico;
  // The cancellation's "Confirmacao" and its "InfConfirmacaoCancelamento".
  TCampos CamposConfirmacaoCancelamento;
  TCampos CamposInfConfirmacaoCancelamento;
  // The NFS-e's "ValoresNfse": the municipality's base, rate, ISS and net value, the federal rates
  // and values.
  TCampos CamposValoresNfse;
  // The service's "Valores": values, withholdings, rate, discounts, retained flag. What the NFS-e
  // level read first stands over the declaration's.
  TCampos CamposValores;
  // "IdentificacaoPrestador" (or the provider group itself): CNPJ or CPF, municipal registration.
  TCampos CamposIdentificacaoPrestador;
  // The provider's and the taker's "Endereco": street (or "Logradouro"), number, complement,
  // district, municipality, state, country, CEP, the municipality's name from the table.
  TCampos CamposEnderecoPrestador;
  TCampos CamposEnderecoTomador;
  // The taker's "EnderecoExterior": the whole foreign address and its country.
  TCampos CamposEnderecoExteriorTomador;
  // "TomadorServico" (or "Tomador"): name, foreign tax number, identification, addresses, contact.
  TCampos CamposTomador;
  // "IdentificacaoTomador": document, registrations, and the name, addresses and contact some
  // layouts nest in it.
  TCampos CamposIdentificacaoTomador;
  // "Intermediario" and its "IdentificacaoIntermediario".
  TCampos CamposIntermediario;
  TCampos CamposIdentificacaoIntermediario;
};

class TNFSeR_ABRASFv2 : public TNFSeR_ABRASF, public TCamposAbrasf2 {
 public:
  using TCampos = TListaDeLeitura<TNFSeR_ABRASFv2>;
  using TCampo = TCampos::TCampo;

  explicit TNFSeR_ABRASFv2(IOrvoNFSeXProvider& AOwner);

  std::string ClassName() const override { return "TNFSeR_ABRASFv2"; }
  // Reads Arquivo: an NFS-e when the text closes an "InfNfse" or "IdentificacaoNfse", else an RPS.
  // An empty text raises "Arquivo xml não carregado.", a document without root "Arquivo xml
  // vazio." (plain run-time errors); afterwards tpXML and NFSe->tpXML hold the kind and Arquivo
  // the normalised text.
  bool LerXml() override;
  // Reads the INI form (text or file name) into the note, which is not cleared first: each section
  // of SecoesIni in its order.
  bool LerIni() override;
  // The INI form's sections, the family's unless the row edits them: "IdentificacaoNFSe",
  // "IdentificacaoRps", "RpsSubstituido", "NFSeCancelamento", "Prestador", "Tomador",
  // "Intermediario", "ConstrucaoCivil", "Servico", "Itens", "Valores", "OrgaoGerador",
  // "tribFederal", "IBSCBSDPS", "IBSCBSNFSE".
  TSecoesIni<TNFSeR_ABRASFv2> SecoesIni;
  // The element a city wraps its NFS-e's "Nfse" in ("item"; empty: none), looked for first.
  std::string_view InvolucroDaNfse;

  // ---- Virtual operations, in slot order -------------------------------------------------------
  // Each takes the element among whose children it looks.
  virtual void ExtrairInfNfse(TNode ANode);
  virtual void ExtrairInfDeclaracaoPrestacaoServico(TNode ANode);
  virtual void ExtrairListaServicos(TNode ANode);
  virtual void ExtrairItemServico(TNode ANode);
  virtual void ExtrairServico(TNode ANode);
  virtual void ExtrairConstrucaoCivil(TNode ANode);
  // The INI sections this layout reads its own way, in the order LerIni reads them (the ones
  // both layouts read alike are the shared base's).
  virtual void LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoPrestador(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoTomador(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoIntermediario(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoServico(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoItens(const rtl::TMemIniFile& AINIRec);
  // The deductions of the item just read (AIndice from 0); called by LerSecaoItens.
  virtual void LerSecaoDadosDeducao(const rtl::TMemIniFile& AINIRec, TItemServicoCollectionItem& AItem,
                                    int AIndice);
  virtual void LerSecaoValores(const rtl::TMemIniFile& AINIRec);
  // An NFS-e document from its root (a "CompNfse", an "Nfse" ...); true.
  virtual bool LerXmlNfse(TNode ANode);

  // ---- The groups derived readers call too ------------------------------------------------------
  // LerXmlNfse of a municipality that wraps its "Nfse" in one more element: "Nfse" looked for in
  // the child AInvolucro first (empty: none), then in the element itself.
  bool LerXmlNfseNoInvolucro(TNode ANode, std::string_view AInvolucro);
  bool LerXmlRps(TNode ANode);
  void ExtrairRps(TNode ANode);
  void ExtrairPrestadorServico(TNode ANode);
  // The provider's address read from the child AEndereco ("Endereco", "EnderecoPrestadorServico").
  void ExtrairEnderecoPrestador(TNode ANode, std::string_view AEndereco);
  void ExtrairValores(TNode ANode);
  // The taker's "Endereco" and "EnderecoExterior" among the children of ANode.
  void ExtrairEnderecoTomador(TNode ANode);
  void ExtrairPrestador(TNode ANode);
  void ExtrairIdentificacaoPrestador(TNode ANode);
  void ExtrairTomador(TNode ANode);
  void ExtrairIdentificacaoTomador(TNode ANode);
  void ExtrairIntermediario(TNode ANode);
  void ExtrairIdentificacaoIntermediario(TNode ANode);
  void ExtrairValoresNfse(TNode ANode);
  void ExtrairDeclaracaoPrestacaoServico(TNode ANode);
  void ExtrairNfseCancelamento(TNode ANode);
  void ExtrairConfirmacaoCancelamento(TNode ANode);
  void ExtrairPedidoCancelamento(TNode ANode);
  void ExtrairInfPedidoCancelamento(TNode ANode);
  void ExtrairIdentificacaoNfse(TNode ANode);
  void ExtrairInfConfirmacaoCancelamento(TNode ANode);
  // "tribFederal": the PIS/COFINS tax situation.
  void LerSecaoTribFederal(const rtl::TMemIniFile& AINIRec);
  // Retained ISS, federal withholdings, net value and total of the note (the tourism tax in the
  // total when AComTaxaTurismo).
  void CalcularValoresDerivados(bool AComTaxaTurismo);
 private:
  // The groups as the layout has them, made on the first call (the fields' readings use the
  // reader's own operations).
  static const TCamposAbrasf2& CamposDoModelo();
  static const TSecoesIni<TNFSeR_ABRASFv2>& SecoesDoModelo();
};

}  // namespace orvo::nfse
