// nfse/xml/nfse_xml_reader.h — the base of every NFS-e note reader. A layout reader derives from
// TNFSeRClass and fills the note in LerXml; the base offers what the layouts share: the test that
// tells an NFS-e from an RPS, the normalisation of a reply before parsing, the service table and
// the service-item code helpers, the items packed into the service description, the NFS-e link,
// the municipality look-up and the tax-reform (IBS/CBS) groups.
#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "dfe/xml/xml_reader.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "nfse/xml/nfse_limpeza.h"
#include "nfse/xml/nfse_tab_servicos.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

// A field of a note or RPS whose text is no value of its type or table: the reader knew the
// document and stopped at that field ("Campo <grupo/tag> com conteúdo inválido: ...").
class EOrvoNFSeCampoInvalido : public EOrvoNFSeException {
 public:
  using EOrvoNFSeException::EOrvoNFSeException;
};

class TNFSeRClass : public dfe::TOrvoXmlReader {
 public:
  using TNode = const dfe::TOrvoXmlNode*;

  // Keeps the provider (which must outlive the reader) and runs AjustarOpcoesLeitura.
  explicit TNFSeRClass(IOrvoNFSeXProvider& AOwner);
  ~TNFSeRClass() override;

  // The reader's class name, used in the messages of what a class does not implement.
  virtual std::string ClassName() const { return "TNFSeRClass"; }
  // The base raises EOrvoDFeException "<class>.LerXml, não implementado".
  bool LerXml() override;

  TNFSe* NFSe = nullptr;  // the note being filled (not owned)
  // How the city's documents are mended before they are parsed (a row's AjustarLeitura sets them):
  // steps of the kind its client applies to a reply, before and after the normalisation.
  std::span<const TPassoLimpeza> LimpezaAntes;
  std::span<const TPassoLimpeza> LimpezaDepois;
  TnfseProvedor Provedor = TnfseProvedor{};
  TtpXML tpXML = TtpXML::txmlRPS;
  dfe::TOrvoTipoAmbiente Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  const rtl::TMemIniFile* IniParams = nullptr;  // the provider's municipality table (not owned)
  rtl::TStringList ParamsTab;  // the service table's text (INI)
  IOrvoNFSeXProvider& Owner() const { return *FpAOwner; }

  // ---- Virtual operations, in slot order ---------------------------------------------------
  // Copies the provider's line-break text; ImprimirLocalPrestServ on unless the Param
  // "NaoImprimirLocalPrestServ" is present.
  virtual void AjustarOpcoesLeitura();
  // The text, without the usual namespace prefixes and in lower case, closes an InfNfse or an
  // IdentificacaoNfse element.
  virtual bool XmlEhNFSe(std::string_view AXml);
  // The reply made ready for the parser: the city's LimpezaAntes, then entities XML does not know
  // (HTML names such as "&aacute;") become their characters, the XML ones stay for the parser, and
  // a bare "&" becomes "&amp;"; then the city's LimpezaDepois.
  std::string NormatizarXml(std::string_view AXml);
  virtual void ExtrairIBSCBS(TNode ANode, TIBSCBSDPS& IBSCBS);
  virtual void ExtrairRefNFSe(TNode ANode);
  virtual void ExtrairDest(TNode ANode, TDadosdaPessoa& Dest);
  virtual void ExtrairEnderecoDest(TNode ANode, Tender& Ender);
  virtual void ExtrairImovel(TNode ANode, TDadosimovel& Imovel);
  virtual void ExtrairEnderecoImovel(TNode ANode, TenderImovel& Ender);
  virtual void ExtrairValoresIBSCBS(TNode ANode, Tvalorestrib& Valores);
  virtual void ExtrairDocumentos(TNode ANode, TgReeRepRes& gReeRepRes);
  virtual void ExtrairDFeNacional(TNode ANode, TdFeNacional& DFe);
  virtual void ExtrairDocFiscalOutro(TNode ANode, TdocFiscalOutro& Doc);
  virtual void ExtrairDocOutro(TNode ANode, TdocOutro& Doc);
  virtual void ExtrairFornec(TNode ANode, Tfornec& Fornec);
  virtual void ExtrairTrib(TNode ANode, Ttrib& Trib);
  virtual void ExtrairGIBSCBS(TNode ANode, TgIBSCBS& gIBSCBS);
  virtual void ExtrairGTribRegular(TNode ANode, TgTribRegular& gTribRegular);
  virtual void ExtrairGDif(TNode ANode, TgDif& gDif);

  // Fills NFSe.Link when empty: the first "http://" (else "https://") address in
  // OutrasInformacoes, as written, up to a blank; else the provider's link template.
  void LerCampoLink();

  // Reads the INI form in Arquivo (INI text, or the name of an INI file) into the note: the RPS
  // form when "TipoXML" of "IdentificacaoNFSe" is absent or exactly "RPS", else LerIniNfse.
  // Answers true; a strict code that is not one of its codes raises and keeps what was read.
  virtual bool LerIni();
  // The whole reading of the RPS form; lists are added to, never emptied.
  virtual void LerIniRps(const rtl::TMemIniFile& AINIRec);
  // The reading of the NFS-e form: nothing in the base reader.
  virtual void LerIniNfse(const rtl::TMemIniFile& AINIRec);

 protected:
  void CarregarIniParamsTab(bool ASomenteUmaVez);
  // The document read by another layout's reader, given this reader's text, note, provider,
  // environment and municipality table; its kind of document and its text (as it left them) come
  // back to this reader.
  bool LerComOLeitor(TNFSeRClass& ALeitor);
  // The whole reading of a document of an own layout: the provider's line-break text copied,
  // "Arquivo xml não carregado." for an empty text, the service table loaded, AAjustar applied to
  // the text (an HTML tail cut...), the text normalised, tpXML told by ATipo, "Arquivo xml vazio."
  // for a text without any element or a document without a root, ALer on the root, the items
  // packed into the service description extracted, the document freed.
  void LerDocumentoProprio(const std::function<void(std::string&)>& AAjustar,
                           const std::function<TtpXML(const std::string&)>& ATipo,
                           const std::function<void(TNode)>& ALer);
  // Whether the text opens any element (a "<" not starting a declaration, comment or end tag); the
  // parser would only report a text without one as malformed, where the layouts say "vazio".
  static bool TemElementoXml(std::string_view ATexto);
  // The entities of NormatizarXml, without the city's steps.
  static std::string NormatizarEntidades(std::string_view AXml);
  std::string BuscarDescricaoServico(std::string_view ACodigo);
  // A rate below 1 made a percentage.
  static double AliquotaParaPercentual(double AAliquota);
  // Up to six characters: the first two + the number of characters 3 to 7 with five digits.
  static std::string CompletarCodigoServico(std::string_view ACodigo);
  // The item code as "II.SS.DD" when the service table knows it, else "II.SS" (a bare item number
  // gets sub-item 01); longer than five characters: unchanged.
  std::string PadronizarItemServico(std::string_view ACodigo);
  void LerMunicipioIbge(int ACodigo, std::string& AUF, std::string& ANome) const;
  // The service items packed into the description (tagged text or JSON) become the note's items.
  void ExtrairItensDaDiscriminacao(std::string_view ADiscriminacao);
  // The description of a layout that carries it in its items: their descriptions, one after the
  // other on lines of their own (each as read, its line breaks kept).
  static std::string DiscriminacaoDosItens(const TItemServicoCollection& AItens);
  // The NFS-e side tax-reform group.
  void ExtrairIBSCBSNfse(TNode ANode, TIBSCBSNfse& IBSCBS);
  // The "Itens" entries, each with its own "Deducoes" entry of the same number.
  void LerItens(const rtl::IniFormLookup& AForm);
  // The tax-reform sections of the INI form, DPS side ("IBSCBSDPS" with its sub-sections) and
  // its values ("Documentos" entries, "gIBSCBS" with "gTribRegular" and "gDif"), and the NFS-e
  // side ("IBSCBSNFSE" with its sub-sections); each read only when its section exists.
  virtual void LerSecaoIBSCBSDPS(const rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS);
  virtual void LerSecaoValoresIBSCBS(const rtl::TMemIniFile& AINIRec, Tvalorestrib& Valores);
  void LerSecaoIBSCBSNfse(const rtl::TMemIniFile& AINIRec, TIBSCBSNfse& IBSCBS);
  // The writer's deduction documents with their suppliers.
  void LerDocumentosDeducao(const rtl::IniFormLookup& AForm);

  // The national taxation groups, read alike wherever a layout carries them (nothing without the
  // group). "tribMun": the ISS is retained, for AValorIss, unless "tpRetISSQN" says it is not.
  void LerGrupoTribMun(TNode ANode, double AValorIss);
  // "tribFed": PIS/COFINS (their values also the note's) and the retained CP, IRRF and CSLL, which
  // become the note's INSS, IR and CSLL (only when above zero with ASoAcimaDeZero).
  void LerGrupoTribFed(TNode ANode, bool ASoAcimaDeZero);
  // "totTrib": amounts, percentages, the indicator (absent or empty: "1") and the Simples
  // Nacional percentage.
  void LerGrupoTotTrib(TNode ANode);

  // Typed reads of a child found by its local name (nothing found or an empty text: empty, zero,
  // no date). A child whose text is no value of its type (letters in a number, a date that is
  // none, an integer beyond its range, NaN) raises EOrvoNFSeCampoInvalido
  // "Campo <grupo/tag> com conteúdo inválido: "<text>"". Texts written loosely read as their
  // value: blanks around it, a decimal comma, a date-time with or without its zone.
  static TNode Filho(TNode ANode, std::string_view ANome);
  std::string Texto(TNode ANode, std::string_view ANome);
  int Inteiro(TNode ANode, std::string_view ANome);
  double Decimal(TNode ANode, std::string_view ANome);
  rtl::TDateTime Data(TNode ANode, std::string_view ANome);
  rtl::TDateTime DataHora(TNode ANode, std::string_view ANome);
  // The child's content read as ATipo, strictly as above.
  rtl::Variant Conteudo(TNode ANode, std::string_view ANome, dfe::TOrvoTipoCampo ATipo);
  // The content of ACampo, a child of AGrupo named ANome (the names the message gives), strictly.
  static rtl::Variant ConteudoDoCampo(TNode AGrupo, std::string_view ANome, TNode ACampo, dfe::TOrvoTipoCampo ATipo);
  [[noreturn]] static void CampoInvalido(TNode AGrupo, std::string_view ANome, TNode ACampo);
  // A whole number the reader already holds as the text of AGrupo's field ANome, or as what it
  // made of it (a municipality code completed or converted): no text is 0; any other text that is
  // no integer raises as above, with that text.
  static int InteiroDoTexto(TNode AGrupo, std::string_view ANome, std::string_view ATexto);
  // A code through its table's converter (ok, text): an empty or missing child gives what the
  // converter gives for no text; a text the table lacks raises as above.
  template <class F>
  auto LerCodigo(TNode ANode, std::string_view ANome, F AConverter) {
    TNode campo = Filho(ANode, ANome);
    const std::string texto = Texto(ANode, ANome);
    bool ok = false;
    auto valor = AConverter(ok, texto);
    if (!ok && !texto.empty()) CampoInvalido(ANode, ANome, campo);
    return valor;
  }
  // A code of a table whose empty code reads as the enumeration's first member: an empty or
  // missing child gives that member; a text the table lacks raises as above.
  template <class T>
  T LerCodigoOuPrimeiro(TNode ANode, std::string_view ANome, T (*AConverter)(bool&, std::string_view)) {
    if (Texto(ANode, ANome).empty()) return T{};
    return LerCodigo(ANode, ANome, AConverter);
  }
  // The same through the provider's own table (Owner().StrTo...).
  template <class T>
  T LerCodigoDoProvedor(TNode ANode, std::string_view ANome,
                        T (IOrvoNFSeXProvider::*AConverter)(bool&, std::string_view)) {
    return LerCodigo(ANode, ANome, [&](bool& ok, const std::string& s) { return (Owner().*AConverter)(ok, s); });
  }
  // A code of a layout that gives its few codes in the layout itself (a yes/no letter, a status
  // digit): the value of the code the child holds; an empty or missing child gives ASemTexto; any
  // other text raises as above.
  template <class T>
  T LerCodigoDaLista(TNode ANode, std::string_view ANome,
                     std::initializer_list<std::pair<std::string_view, T>> ACodigos, T ASemTexto) {
    const std::string texto = Texto(ANode, ANome);
    if (texto.empty()) return ASemTexto;
    for (const auto& [codigo, valor] : ACodigos)
      if (codigo == texto) return valor;
    CampoInvalido(ANode, ANome, Filho(ANode, ANome));
  }
  // The zone offset ("-03:00") the child's date-time carries; empty when it has none.
  std::string Fuso(TNode ANode, std::string_view ANome);
  // The child's text with the provider's line-break text made CR LF.
  std::string TextoComQuebras(TNode ANode, std::string_view ANome);
  // The child's text with a doubly escaped ampersand ("&amp;" left after parsing) made "&".
  std::string TextoSemAmp(TNode ANode, std::string_view ANome);

  std::string FQuebradeLinha;

 private:
  // One item with the values read, completed (total, base, ISS) and added to the note.
  void AdicionarItem(std::string ACodigo, std::string ADescricao, double AQuantidade, double AValorUnitario,
                     double AValorServico, double ABase, double AAliquota, double AValorISS);

  IOrvoNFSeXProvider* FpAOwner;
  TConsultaTabServicos FTabServicos;
  bool FIniParamsTabCarregado = false;
};

}  // namespace orvo::nfse
