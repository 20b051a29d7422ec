// nfse/xml/nfse_xml_writer.h — the base of every NFS-e note writer (ABRASF, national standard and
// the municipalities' own layouts). A layout writer derives from TNFSeWClass and builds its
// document in GerarXml from the note; the base holds the note and the provider's identification
// settings, derives the formatting options from the provider's Params (AjustarOpcoesGravacao) and
// offers what the layouts share: the RPS and declaration identifiers, the CNPJ/CPF elements, the
// description built from the service items, the service-item code formats, the rate adjustment,
// the municipality and service-table look-ups and the tax-reform (IBS/CBS) groups.
//
// Field problems never stop the writer: GerarCampo turns them into lines of ListaDeAlertas.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/xml/xml_writer.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "nfse/xml/nfse_tab_servicos.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

using dfe::TOrvoTipoCampo;

class TXmlWriterOptions : public dfe::TOrvoXmlWriterOptions {
 public:
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  dfe::TOrvoTagAssinatura GerarTagAssinatura = dfe::TOrvoTagAssinatura{};
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
  bool GerarTodasSecoes = false;
  bool Documentar = false;
};

// What follows the prefix of an identifier the writer makes for the note (FormaDoId).
enum class TParteDoId : std::uint8_t {
  DigitosDoNumero,         // the digits of the RPS number
  Numero,                  // the RPS number as typed
  DigitosDoCnpjPrestador,  // the digits of the provider's CNPJ/CPF
  Nenhuma,                 // nothing: the prefix alone
};

// The shape of an identifier a city gives the RPS or its declaration: the prefix, then the part,
// then (when asked) the RPS series and the text of its type. "Rps_" + digits + series is the
// layouts' RPS; {"rps", DigitosDoNumero, true, true} gives "rps12A1"; {"\"\"", Nenhuma, false} a
// quoted empty Id; {"", Nenhuma, false} no Id at all.
struct TFormaDoId {
  std::string_view Prefixo;
  TParteDoId Parte = TParteDoId::DigitosDoNumero;
  bool Serie = true;
  bool Tipo = false;
};

class TNFSeWClass : public dfe::TOrvoXmlWriter {
 public:
  using TNode = std::unique_ptr<dfe::TOrvoXmlNode>;

  // Keeps the provider (which must outlive the writer), sets the option defaults and runs the
  // most derived AjustarOpcoesGravacao through Criar; the constructor runs the base's.
  explicit TNFSeWClass(IOrvoNFSeXProvider& AOwner);
  ~TNFSeWClass() override;

  // Makes a writer of class T for the provider with the layout's own AjustarOpcoesGravacao run
  // on the finished object.
  template <class T, class... Args>
  static std::unique_ptr<T> Criar(IOrvoNFSeXProvider& AOwner, Args&&... args) {
    auto escritor = std::make_unique<T>(AOwner, std::forward<Args>(args)...);
    escritor->AjustarOpcoesGravacao();
    return escritor;
  }
  // Makes a writer of class T whose options, each time they are set (AjustarOpcoes), end with
  // AAjustar's (a provider-version's row; none when null): the row needs no class of its own.
  template <class T>
  static std::unique_ptr<T> CriarComAjuste(IOrvoNFSeXProvider& AOwner, void (*AAjustar)(T&)) {
    auto escritor = std::make_unique<T>(AOwner);
    TNFSeWClass& base = *escritor;
    if (AAjustar) base.FAjusteDaLinha = [AAjustar](TNFSeWClass& AEscritor) { AAjustar(static_cast<T&>(AEscritor)); };
    base.AjustarOpcoes();
    return escritor;
  }

  // The writer's class name, used in the messages of what a class does not implement.
  virtual std::string ClassName() const { return "TNFSeWClass"; }
  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // The configured marker; a provider whose line break is the break itself (Rio's CR LF) keeps a
  // text's line breaks as that break instead of the marker, which its city would keep as text.
  std::string_view QuebraLinhaDosCampos() override;
  // Whether the layout's writer looks up or changes the fields of its tree after writing them
  // (then its fields are written as elements, never as text: see CamposEmTexto); none here.
  virtual bool EditaOsCamposEscritos() const { return false; }
  // Whether the writer, once it has written a note, writes another (NFSe set to it) exactly as a
  // writer made anew would: its GerarXml starts from a clear document and alert list and leaves
  // its options as it found them. Then a batch's notes are written by one writer
  // (TOrvoNFSeXProvider::TEscritorDoLote); none here.
  virtual bool EscreveNotasSeguidas() const { return false; }
  // The base raises EOrvoNFSeException "<class>.GerarXml, não implementado".
  bool GerarXml() override;

  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // The note in the INI form (a TNFSeIniWriter with this writer's IniParams and the options
  // GerarTodasSecoes and Documentar).
  std::string GerarIni();
  // The DPS tax-reform group as sections of an INI document: "IBSCBSDPS", the "gRefNFSe"
  // entries, "Destinatario" and "Imovel" (both always), then the values below. Plain keys only:
  // no comments, no section ends.
  virtual void GravarSecaoIBSCBSDPS(rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS);
  // The "Documentos" entries, "gIBSCBS", "gTribRegular" and "gDif".
  virtual void GravarSecaoValoresIBSCBS(rtl::TMemIniFile& AINIRec, Tvalorestrib& Valores);
  // The TXT content of layouts that write text, as one text (lines ended by CR LF).
  std::string ConteudoTxt() const;
  TXmlWriterOptions& Opcoes() { return static_cast<TXmlWriterOptions&>(dfe::TOrvoXmlWriter::Opcoes()); }
  IOrvoNFSeXProvider& Owner() const { return *FpAOwner; }

  // ---- Identification set by the provider -----------------------------------------------------
  TNFSe* NFSe = nullptr;  // the note being written (not owned)
  TVersaoNFSe VersaoNFSe = TVersaoNFSe{};
  dfe::TOrvoTipoAmbiente Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  int CodMunEmit = 0;
  std::string Usuario, Senha, ChaveAcesso, ChaveAutoriz, FraseSecreta;
  std::string CNPJPrefeitura;
  TnfseProvedor Provedor = TnfseProvedor{};
  std::string CNPJEmitente;
  TOrvoTipoCampo FormatoEmissao = TOrvoTipoCampo::tcDatHor;
  TOrvoTipoCampo FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  TFormatoItemListaServico FormatoItemListaServico = TFormatoItemListaServico{};
  TFormatoDiscriminacao FormatoDiscriminacao = TFormatoDiscriminacao{};
  TOrvoTipoCampo FormatoAliq = TOrvoTipoCampo::tcDe4;
  bool DivAliq100 = false;
  int NrMinExigISS = 1, NrMaxExigISS = 1, NrOcorrItemListaServico = 1;
  bool GerarIDRps = false, GerarNSRps = true;
  // Further namespaces the RPS root declares (prefix, namespace) beside the message namespace: a
  // provider whose message roots declare its signature's namespace has its RPS, signed alone,
  // declare it too, so the RPS's signature reads the same inside the message.
  std::vector<std::pair<std::string, std::string>> NameSpacesDoRps;
  const rtl::TMemIniFile* IniParams = nullptr;  // the provider's municipality table (not owned)
  int NrOcorrtpOper = 0, NrOcorrindDest = 1, NrOcorrCST = 1, NrOcorrcCredPres = 0, NrOcorrCSTReg = 1;
  bool GerarDest = true, GerarImovel = true, GerargReeRepRes = true, GerarTribRegular = true, GerargDif = true;
  int NrOcorrtpAmb = 1;
  int NrOcorrindFinal = 0, NrOcorrcIndOp = 1, NrOcorrfinNFSe = 1;
  std::string TagIBSCBS = "IBSCBS", TagCST = "CST", TagCSTReg = "CSTReg";
  bool IDNFSeVazio = false, IDDPSVazio = false;
  bool GerarIBSCBSNFSe = false;
  int TamMinimo = 1;
  rtl::TStringList ParamsTabW;  // the service table's text (INI)
  int NrOcorrnNFSe = 1;

  // ---- Virtual operations, in slot order ---------------------------------------------------
  // The settings from the provider's Params (a later key wins) and the fixed values of the
  // layouts; FormatoDiscriminacao is left alone.
  virtual void AjustarOpcoesGravacao();
  // The layout's AjustarOpcoesGravacao, then the row's options when the writer was made with them.
  void AjustarOpcoes();
  // Set by a caller that wants the note only as its serialised text, the line feeds of its texts
  // as references (TOrvoNFSeXProvider::GerarXml): a writer that writes the note as text may then
  // answer it through TextoEscrito and leave its document empty.
  bool SomenteTexto = false;
  // The note's serialised text, taken, when the last GerarXml wrote it without a document (see
  // SomenteTexto); false, AXml untouched, when the document holds it.
  virtual bool TextoEscrito(std::string& AXml) {
    static_cast<void>(AXml);
    return false;
  }
  // Whether the writer was made with a row's options (CriarComAjuste).
  bool TemAjusteDaLinha() const { return static_cast<bool>(FAjusteDaLinha); }
  // NFSe.InfID.ID := the identifier of the shape FormaIdRps / FormaIdDeclaracao.
  virtual void DefinirIdRps();
  virtual void DefinirIdDeclaracao();
  // The shapes of the RPS's and the declaration's identifiers; a city's row sets its own.
  TFormaDoId FormaIdRps{"Rps_"};
  TFormaDoId FormaIdDeclaracao{"Dec_"};
  // The identifier of the shape AForma for the note.
  std::string IdDaForma(const TFormaDoId& AForma);
  // "Cnpj" of the digits (14 to 14, required).
  virtual TNode GravarCnpj(std::string_view ACNPJ);
  // "CpfCnpj" holding "Cnpj" for more than 11 digits, else "Cpf" (11 to 11, required).
  virtual TNode GravarCpfCnpj(std::string_view ACpfCnpj);
  // The DPS tax-reform group named by TagIBSCBS.
  virtual TNode GravarIBSCBS(const TIBSCBSDPS& IBSCBS);
  virtual TNode GravarDest(const TDadosdaPessoa& Dest);
  virtual TNode GravarValoresIBSCBS(const Tvalorestrib& Valores);
  // One "documentos" element per reimbursement document (an alert beyond 1000).
  virtual std::vector<TNode> GravarDocumentos();
  virtual TNode GravarGIBSCBS(const TgIBSCBS& gIBSCBS);
  // The NFS-e side tax-reform group, always named "IBSCBS" (public: a layout's field list may
  // place it).
  TNode GravarIBSCBSNfse();

 protected:
  // The items folded into the description and the values (see the source).
  void MontarDiscriminacao();
  // The service-item code in one of the five formats.
  static std::string AplicarFormatoItemServico(std::string_view ACodigo, TFormatoItemListaServico AFormato);
  // A rate below 1 made a percentage, then divided by 100 when ADividir.
  static double AjustarAliquota(bool ADividir, double AAliquota);
  // State and name of the municipality in IniParams; both empty when absent.
  void LerMunicipioIbge(int ACodigo, std::string& AUF, std::string& ANome) const;
  // Loads the service table (once, with ASomenteUmaVez) from ParamsTabW, IniTabServicos or the
  // built-in "TabServicos".
  void CarregarIniParamsTab(bool ASomenteUmaVez);
  // The description of the service code (its digits) in the service table, or in
  // "TabServicos.txt" with TabServicosExt; empty when absent.
  std::string BuscarDescricaoServico(std::string_view ACodigo);

  TNode GravarGRefNFSe(const TgRefNFSeCollection& gRefNFSe);
  TNode GravarEnderecoDest(const Tender& Ender);
  TNode GravarImovel(const TDadosimovel& Imovel);
  TNode GravarEnderecoImovel(const TenderImovel& Ender);
  TNode GravarDFeNacional(const TdFeNacional& DFe);
  TNode GravarDocFiscalOutro(const TdocFiscalOutro& Doc);
  TNode GravarDocOutro(const TdocOutro& Doc);
  TNode GravarFornecDoc(const Tfornec& Fornec);
  TNode GravarTrib(const Ttrib& Trib);

  rtl::TStringList FConteudoTxt;  // TXT content of text layouts
  std::string LSecao;  // the INI section being written

 private:
  TNode GravarEndNacDest(const Tender& Ender);
  TNode GravarEndExtDest(const Tender& Ender);
  TNode GravarGReeRepRes();
  // The identification of a recipient or supplier: CNPJ/CPF, else NIF, else cNaoNIF.
  void GravarIdentificacaoPessoa(dfe::TOrvoXmlNode& No, const std::string& CNPJCPF, const std::string& NIF,
                                 TNaoNIF cNaoNIF);

  IOrvoNFSeXProvider* FpAOwner;
  std::function<void(TNFSeWClass&)> FAjusteDaLinha;  // the row's options (CriarComAjuste)
  TConsultaTabServicos FTabServicos;
  bool FIniParamsTabCarregado = false;
};

// The service-item code as "II.SS.DD" (more than four digits, the number padded to six) or
// "II.SS" (padded to four); an empty code gives "00.00".
std::string FormatarItemServico(std::string_view ACodigo);


}  // namespace orvo::nfse
