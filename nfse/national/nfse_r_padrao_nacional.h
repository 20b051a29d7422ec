// nfse/national/nfse_r_padrao_nacional.h — the reader of the national NFS-e layout: a DPS as
// the taxpayer declared it, or the NFS-e the national environment returns with the DPS embedded,
// read into a note with the values the document leaves to be derived (net amount, federal
// withholdings, totals); and the note's INI form in the national-standard keys.
//
// A number, date or code whose text is no value of its type or table raises naming the field
// ("Campo <grupo/tag> com conteúdo inválido: ..."); the reason a taker or intermediary issues
// ("cMotivoEmisTI") raises the conversion's own error.
#pragma once
#include <memory>
#include <string>

#include "nfse/xml/nfse_secoes_ini.h"
#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_PadraoNacional : public TNFSeRClass {
 public:
  explicit TNFSeR_PadraoNacional(IOrvoNFSeXProvider& AOwner);

  std::string ClassName() const override { return "TNFSeR_PadraoNacional"; }
  // Reads Arquivo (an NFS-e or a DPS) into the note; true. An empty text raises "Arquivo xml não
  // carregado.", a document without a root "Arquivo xml vazio.".
  bool LerXml() override;
  // Reads Arquivo as the INI form (text, or the name of an INI file): each part of SecoesIni in
  // its order; true.
  bool LerIni() override;
  // The INI form's parts, the family's unless the row edits them: "NFSe", the NFS-e form when
  // "TipoXML" of "IdentificacaoNFSe" is exactly "NFSE", and "DPS", the DPS form otherwise.
  TSecoesIni<TNFSeR_PadraoNacional> SecoesIni;

  std::string FpTipoXML;  // "TipoXML" of the INI form read last
  using TNFSeRClass::LerSecaoIBSCBSNfse;
  using TNFSeRClass::Filho;
  using TNFSeRClass::Texto;

  // How a city's documents depart from the national ones (a row's AjustarLeitura sets them; null:
  // the national reading). LeitorDoDocumento: for a city that answers some queries in another
  // layout, that layout's reader for the document in Arquivo, or null for a national document.
  // ExtrairIBSCBSDaCidade: the DPS tax-reform group in the city's own form.
  std::unique_ptr<TNFSeRClass> (*LeitorDoDocumento)(TNFSeR_PadraoNacional& ALeitor) = nullptr;
  void (*ExtrairIBSCBSDaCidade)(TNFSeR_PadraoNacional& ALeitor, TNode ANode, TIBSCBSDPS& IBSCBS) = nullptr;
  void ExtrairIBSCBS(TNode ANode, TIBSCBSDPS& IBSCBS) override;

  // The "Emitente" section of the NFS-e form; the provider takes the issuer's data.
  void LerSecaoEmitente(const rtl::TMemIniFile& AINIRec);

 protected:
  // ---- XML ----
  void LerNFSe(TNode ARaiz);
  void LerEmit(TNode ANode);
  void LerValoresNFSe(TNode ANode);
  void LerDPS(TNode APai);
  void LerSubst(TNode ANode);
  void LerPrest(TNode ANode);
  // A taker, intermediary or supplier; ABuscarNome looks the municipality's name and state up.
  void LerParte(TNode ANode, TIdentificacao& AId, std::string& ARazaoSocial, TEndereco& AEndereco, TContato& AContato,
                bool ABuscarNome = true);
  // The provider takes the issuer's document, registration, names, address and contact.
  void PrestadorDoEmitente();
  void LerEnderecoParte(TNode ANode, TEndereco& AEndereco, bool ABuscarNome);
  void LerEnderecoSimples(TNode ANode, TEndereco& AEndereco);
  void LerRua(TNode ANode, TEndereco& AEndereco);
  void LerServ(TNode ANode);
  void LerValores(TNode ANode);
  void LerDocDedRed(TNode ANode);
  void LerTribMun(TNode ANode);
  void LerTribFed(TNode ANode);
  void LerTotTrib(TNode ANode);
  // The values an NFS-e leaves to be derived: base, withholdings, net amount and total.
  void CalcularValoresNFSe();
  // INSS and IR plus the PIS, COFINS and CSLL that tpRetPisCofins says are withheld.
  double SomaDasRetencoes() const;
  // Name and state of the municipality of code ACodigo in the municipality table; false (both
  // empty) for a code the table lacks.
  bool BuscarMunicipio(int ACodigo, std::string& AUF, std::string& ANome) const;
  // The municipality of ACodigo, the text of AGrupo's ANome: a code that is no whole number
  // stops the reading naming it.
  void BuscarMunicipio(TNode AGrupo, std::string_view ANome, const std::string& ACodigo, std::string& AUF,
                       std::string& ANomeMunicipio) const;
  std::string SemQuebras(const std::string& ATexto) const;

  // ---- INI ----
  void LerIniDps(const rtl::TMemIniFile& AINIRec);
  void LerIniNfseNacional(const rtl::TMemIniFile& AINIRec);
  void LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec);
  void LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec);
  void LerSecaoValoresNFSe(const rtl::TMemIniFile& AINIRec);
  void LerSecoesDaDeclaracao(const rtl::TMemIniFile& AINIRec, bool ANFSe);

 private:
  static const TSecoesIni<TNFSeR_PadraoNacional>& SecoesDoModelo();

};

}  // namespace orvo::nfse
