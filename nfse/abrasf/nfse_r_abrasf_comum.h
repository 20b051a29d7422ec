// nfse/abrasf/nfse_r_abrasf_comum.h — what the ABRASF 1.00 and 2.0x readers read alike: the
// opening and closing of a document, the groups whose elements both layouts name the same
// (RPS identification, replaced RPS, generating body, contacts, construction work, substitution),
// the INI sections both read alike and the small typed reads both use. Each layout's reader derives from it and keeps only what
// its layout does differently.
#pragma once
#include <string>
#include <string_view>

#include "nfse/abrasf/nfse_r_abrasf_campos.h"
#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_ABRASF;

// The groups both ABRASF readers read alike: made once, the first time a reader is made, and
// copied into each reader.
struct TCamposAbrasfComuns {
  using TCamposComuns = TListaDeLeitura<TNFSeR_ABRASF>;

  // "ConstrucaoCivil" (or the ABRASF 1.00 model's "ContrucaoCivil" that many cities keep): the
  // work's code and its ART.
  TCamposComuns CamposConstrucaoCivil;
  // "IdentificacaoRps" and "RpsSubstituido": number, series and type of an RPS.
  TCamposComuns CamposIdentificacaoRps;
  TCamposComuns CamposRpsSubstituido;
  // "OrgaoGerador": the municipality and state that issued the note.
  TCamposComuns CamposOrgaoGerador;
  // The provider's and the taker's "Contato": telephone and e-mail.
  TCamposComuns CamposContatoPrestador;
  TCamposComuns CamposContatoTomador;
  // The substitution's "SubstituicaoNfse": the note that replaced this one.
  TCamposComuns CamposSubstituicaoNfse;
  // The cancellation request's "InfPedidoCancelamento" and the "IdentificacaoNfse" it names (the
  // 2.0x reader takes the document of a "CpfCnpj" group without a "Cnpj" too).
  TCamposComuns CamposInfPedidoCancelamento;
  TCamposComuns CamposIdentificacaoNfseCancelada;
};

class TNFSeR_ABRASF : public TNFSeRClass, public TCamposAbrasfComuns {
 public:
  using TCamposComuns = TListaDeLeitura<TNFSeR_ABRASF>;

  explicit TNFSeR_ABRASF(IOrvoNFSeXProvider& AOwner);

  // ---- The groups derived readers call too ------------------------------------------------------
  // Each looks for its group among the children of ANode; without it nothing changes.
  void ExtrairIdentificacaoRps(TNode ANode);
  void ExtrairRpsSubstituido(TNode ANode);
  void ExtrairOrgaoGerador(TNode ANode);
  void ExtrairContatoPrestador(TNode ANode);
  void ExtrairContatoTomador(TNode ANode);
  void ExtrairNfseSubstituicao(TNode ANode);
  void ExtrairSubstituicaoNfse(TNode ANode);

  // ---- INI sections both layouts read alike (hooks a municipal reader may replace) ---------------
  virtual void LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoRpsSubstituido(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoNFSeCancelamento(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoConstrucaoCivil(const rtl::TMemIniFile& AINIRec);
  virtual void LerSecaoOrgaoGerador(const rtl::TMemIniFile& AINIRec);

  // ---- What the groups' field lists read with (and the readings a row's edits use) ---------------
  // The content of the child ANome of AGrupo read as ATipo (nothing found: empty), strictly:
  // a text that is no value of the type raises naming the field.
  rtl::Variant ConteudoDe(TNode AGrupo, std::string_view ANome, dfe::TOrvoTipoCampo ATipo);
  std::string TextoTratado(std::string ATexto, TTratamentoTexto ATratamento) const;
  // The "Cpf" of a "CpfCnpj" child, else its "Cnpj", as written; empty without one.
  std::string CpfCnpjDoGrupo(TNode ANode);
  // A municipality code as a number; 0 when it is not one.
  static int CodigoDoMunicipio(const std::string& ACodigo);
  // The municipality code ACodigo read from AGrupo's child ATag (or AAlternativa, when only that
  // one is there), as a number: every ABRASF schema types it so (tsCodigoMunicipioIbge), so a text
  // that is none stops the reading naming the group, the element and the text; no text is 0.
  int CodigoDoMunicipioEstrito(TNode AGrupo, std::string_view ATag, std::string_view AAlternativa,
                               const std::string& ACodigo);
  // "Nome/UF" of the municipality in the table; empty when the table lacks it.
  std::string NomeComUF(int ACodigo) const;
  using TNFSeRClass::BuscarDescricaoServico;
  using TNFSeRClass::LerCodigo;
  using TNFSeRClass::LerCodigoDoProvedor;
  using TNFSeRClass::Conteudo;
  using TNFSeRClass::Decimal;
  using TNFSeRClass::ExtrairIBSCBSNfse;
  using TNFSeRClass::Filho;
  using TNFSeRClass::Inteiro;
  using TNFSeRClass::LerGrupoTotTrib;
  using TNFSeRClass::LerGrupoTribFed;
  using TNFSeRClass::LerGrupoTribMun;
  using TNFSeRClass::LerMunicipioIbge;
  using TNFSeRClass::PadronizarItemServico;
  using TNFSeRClass::LerCodigoOuPrimeiro;
  using TNFSeRClass::Texto;

 protected:
  // The start of LerXml: raises "Arquivo xml não carregado." on an empty text and "Arquivo xml
  // vazio." on a document without root; normalises Arquivo, sets tpXML (and the cleared note's)
  // and gives the root.
  TNode AbrirXml();
  // The end of LerXml: the items packed into the description, the document released; AResultado.
  bool FecharXml(bool AResultado);
  // The identifier attribute the provider names, trimmed; empty without one.
  std::string IdentificadorDe(TNode ANode);
  // A rate with four decimals, as written.
  double Aliquota(TNode ANode, std::string_view ANome);
  // "CodigoObra" and "Art" of the "ConstrucaoCivil" child.
  void LerConstrucaoCivil(TNode ANode);
  // The INI sections both layouts read, in their order, each by the layout L's reading of it (a
  // layout inserts its own among them): "IdentificacaoNFSe", "IdentificacaoRps", "RpsSubstituido",
  // "NFSeCancelamento", "Prestador", "Tomador", "Intermediario", "ConstrucaoCivil", "Servico",
  // "Itens", "Valores", "OrgaoGerador", "IBSCBSDPS", "IBSCBSNFSE".
  template <class L>
  static TSecoesIni<L> SecoesIniDoLeiaute() {
    using Ini = rtl::TMemIniFile;
    return TSecoesIni<L>(
        "INI", {
                   {"IdentificacaoNFSe", [](L& l, const Ini& i) { l.LerSecaoIdentificacaoNFSe(i); }},
                   {"IdentificacaoRps", [](L& l, const Ini& i) { l.LerSecaoIdentificacaoRps(i); }},
                   {"RpsSubstituido", [](L& l, const Ini& i) { l.LerSecaoRpsSubstituido(i); }},
                   {"NFSeCancelamento", [](L& l, const Ini& i) { l.LerSecaoNFSeCancelamento(i); }},
                   {"Prestador", [](L& l, const Ini& i) { l.LerSecaoPrestador(i); }},
                   {"Tomador", [](L& l, const Ini& i) { l.LerSecaoTomador(i); }},
                   {"Intermediario", [](L& l, const Ini& i) { l.LerSecaoIntermediario(i); }},
                   {"ConstrucaoCivil", [](L& l, const Ini& i) { l.LerSecaoConstrucaoCivil(i); }},
                   {"Servico", [](L& l, const Ini& i) { l.LerSecaoServico(i); }},
                   {"Itens", [](L& l, const Ini& i) { l.LerSecaoItens(i); }},
                   {"Valores", [](L& l, const Ini& i) { l.LerSecaoValores(i); }},
                   {"OrgaoGerador", [](L& l, const Ini& i) { l.LerSecaoOrgaoGerador(i); }},
                   {"IBSCBSDPS", [](L& l, const Ini& i) { l.LerSecaoIBSCBSDPS(i, l.NFSe->IBSCBS); }},
                   {"IBSCBSNFSE", [](L& l, const Ini& i) { l.LerSecaoIBSCBSNfse(i, l.NFSe->infNFSe.IBSCBS); }},
               });
  }

 private:
  // The groups as the layout has them, made on the first call (the fields' readings use the
  // reader's own operations).
  static const TCamposAbrasfComuns& CamposDoModelo();
};

}  // namespace orvo::nfse
