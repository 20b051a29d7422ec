// nfse/abrasf/nfse_r_abrasf_v1.h — the reader of the ABRASF 1.00 layout: the RPS the ABRASF 1.00
// writer produces, or an NFS-e as a municipality returns it ("CompNfse", "tcCompNfse", "Nfse" or
// a bare "InfNfse"), with its cancellation and substitution groups; and the note's INI form.
//
// The reader is tolerant: it finds each element among the children of its group by local name
// (letter case counting) whatever its prefix, reads an absent element as empty or zero and never
// rejects a document for missing content. About thirty-five municipal readers derive from it:
// the virtual operations are their hooks, in slot order, and the non-virtual Extrair...
// operations are the pieces their own readings call.
#pragma once
#include <string>
#include <string_view>

#include "nfse/abrasf/nfse_r_abrasf_comum.h"

namespace orvo::nfse {

class TNFSeR_ABRASFv1;

// The ABRASF 1.00 reader's groups, each a field list a provider-version's row edits: made once,
// the first time a reader is made, and copied into each reader.
struct TCamposAbrasf1 {
  using TCampos = TListaDeLeitura<TNFSeR_ABRASFv1>;

  // The groups, each a field list a provider-version's row edits.
  // The RPS's "InfRps": identification, issue date, regimes, status, then its groups.
  TCampos CamposInfRps;
  // The NFS-e's "InfNfse" (or "IdentificacaoNfse"): number, link, code, issue date, the RPS.
  TCampos CamposInfNfse;
  // The RPS-side fields of an NFS-e body, from "DataEmissaoRps" to "ConstrucaoCivil".
  TCampos CamposCorpoNfse;
  // "Servico": values, item, codes, description, place of the service, texts, items.
  TCampos CamposServico;
  // The service's "Valores": values and withholdings as written, the rate, the note's own net value.
  TCampos CamposValores;
  // "IdentificacaoPrestador" (or the provider group itself), and the NFS-e's "PrestadorServico".
  TCampos CamposIdentificacaoPrestador;
  TCampos CamposPrestadorServico;
  // The provider's and the taker's "Endereco": street (or "EnderecoDescricao"), number, complement,
  // district, municipality (or "Cidade"), state (or "Estado"), CEP, the provider's country.
  TCampos CamposEnderecoPrestador;
  TCampos CamposEnderecoTomador;
  // "TomadorServico" (or "Tomador") and its "IdentificacaoTomador".
  TCampos CamposTomador;
  TCampos CamposIdentificacaoTomador;
  // "IntermediarioServico": name, document, municipal registration.
  TCampos CamposIntermediarioServico;
  // The cancellation's "Confirmacao" (or "ConfirmacaoCancelamento") and its
  // "InfConfirmacaoCancelamento".
  TCampos CamposConfirmacaoCancelamento;
  TCampos CamposInfConfirmacaoCancelamento;
};

class TNFSeR_ABRASFv1 : public TNFSeR_ABRASF, public TCamposAbrasf1 {
 public:
  using TCampos = TListaDeLeitura<TNFSeR_ABRASFv1>;
  using TCampo = TCampos::TCampo;

  explicit TNFSeR_ABRASFv1(IOrvoNFSeXProvider& AOwner);

  std::string ClassName() const override { return "TNFSeR_ABRASFv1"; }
  // Reads Arquivo: an NFS-e when the text closes an "InfNfse" or "IdentificacaoNfse", else an RPS.
  // An empty text raises "Arquivo xml não carregado.", a document without root "Arquivo xml
  // vazio."; afterwards tpXML and NFSe->tpXML hold the kind and Arquivo the normalised text.
  bool LerXml() override;
  // Reads the INI form (text or file name) into the note, which is not cleared first. The values
  // are taken as written: nothing is recomputed and the rate stays as it stands. Each section of
  // SecoesIni in its order.
  bool LerIni() override;
  // The INI form's sections, the family's unless the row edits them: "IdentificacaoNFSe",
  // "IdentificacaoRps", "RpsSubstituido", "NFSeCancelamento", "Prestador", "Tomador",
  // "Intermediario", "ConstrucaoCivil", "Servico", "Itens", "Valores", "CondicaoPagamento",
  // "OrgaoGerador", "Parcelas", "IBSCBSDPS", "IBSCBSNFSE".
  TSecoesIni<TNFSeR_ABRASFv1> SecoesIni;
  // An NFS-e document from its root; true.
  bool LerXmlNfse(TNode ANode);

  // ---- Hooks, in slot order --------------------------------------------------------------------
  // The body "InfNfse" (else "IdentificacaoNfse") among the children of ANode.
  virtual void ExtrairInfNfse(TNode ANode);
  virtual void ExtrairServico(TNode ANode);
  virtual void ExtrairValores(TNode ANode);
  virtual void ExtrairTomadorServico(TNode ANode);
  virtual void ExtrairConstrucaoCivil(TNode ANode);
  virtual void ExtrairEvento(TNode ANode);
  virtual void ExtrairCondicaoPagamento(TNode ANode);
  virtual void ExtrairDestinatario(TNode ANode);
  // The INI sections this layout reads its own way, in the order LerIni reads them (the ones
  // both layouts read alike are the shared base's).
  virtual void LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoPrestador(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoTomador(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoIntermediario(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoServico(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoItens(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoValores(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoCondicaoPagamento(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoParcelas(const rtl::TMemIniFile& AINIRec);
  // The instalments of the sections "Parcelas01", "Parcelas02"... up to the first without a
  // "Parcela" (or with "FIM"); a missing due date is now. For a layout that reads them.
  void LerParcelasNumeradas(const rtl::TMemIniFile& AINIRec);
  // An RPS document from its root: its child "InfRps" (none: nothing read); true.
  virtual bool LerXmlRps(TNode ANode);

  // ---- The groups derived readers call too ------------------------------------------------------
  // The provider's identification only (an RPS).
  void ExtrairPrestador(TNode ANode);
  // The provider with name, trade name, address and contact (an NFS-e).
  void ExtrairPrestadorServico(TNode ANode);
  void ExtrairIdentificacaoPrestador(TNode ANode);
  void ExtrairEnderecoPrestador(TNode ANode);
  void ExtrairIdentificacaoTomador(TNode ANode);
  void ExtrairEnderecoTomador(TNode ANode);
  void ExtrairIntermediarioServico(TNode ANode);
  void ExtrairItensServico(TNode ANode);
  void ExtrairNfseCancelamento(TNode ANode);
  void ExtrairConfirmacaoCancelamento(TNode ANode);
  void ExtrairPedidoCancelamento(TNode ANode);
  void ExtrairInfPedidoCancelamento(TNode ANode);
  void ExtrairIdentificacaoNfseCancelada(TNode ANode);
  void ExtrairInfConfirmacaoCancelamento(TNode ANode);
  // A CPF or CNPJ: longer than 11 characters, brought to exactly 14 (zeros on the left).
  static std::string NumeroDoDocumento(const std::string& ADocumento);
  // The "Cpf" of a "CpfCnpj" child, else its "Cnpj", by the document number rule.
  std::string CpfCnpjDe(TNode ANode);
 private:
  // The groups as the layout has them, made on the first call (the fields' readings use the
  // reader's own operations).
  static const TCamposAbrasf1& CamposDoModelo();
  static const TSecoesIni<TNFSeR_ABRASFv1>& SecoesDoModelo();
};

}  // namespace orvo::nfse
