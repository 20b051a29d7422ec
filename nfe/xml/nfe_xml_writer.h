// nfe/xml/nfe_xml_writer.h — the writer of one NF-e or NFC-e in the official XML layout:
// the NFe element with infNFe, the NFC-e supplement and the enveloped signature, inside
// nfeProc with the protocol when the document has been authorised.
//
// Every field goes through GerarCampo of the writer base, which checks it against the
// layout; findings become alert texts in ListaDeAlertas and never stop the writer. Writing
// changes the document: its Id, cDV and cNF (from the access key), signature.URI, and the
// values the layout forces (test-environment names, "SEM GTIN", the IPI cEnq "999", the
// recipient's IE indicator before 3.10). A second write thus starts from the changed values
// and keeps the random numeric code drawn by the first.
//
// The group writers are private members. The ICMS groups live in their own class
// (TNFeXmlWriterICMS, nfe_xml_writer_icms.h), called through GerarICMS; its constructor is
//   TNFeXmlWriterICMS(dfe::TOrvoXmlWriter& writer, const TNFe& nfe,
//                     const TNFeXmlWriterOptions& opcoes, dfe::TOrvoTipoCampo& FormatoAliq4ou2)
// and it returns the item's ICMS element from
//   std::unique_ptr<dfe::TOrvoXmlNode> GerarICMS(int item).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/xml_writer.h"
#include "nfe/model/nfe_classes.h"

namespace orvo::nfe {

using dfe::TOrvoTagAssinatura;
using dfe::TOrvoTipoCampo;

// Detached elements in document order, appended by the caller.
using TNFeXmlNodes = std::vector<std::unique_ptr<dfe::TOrvoXmlNode>>;

class TNFeXmlWriterOptions : public dfe::TOrvoXmlWriterOptions {
 public:
  // Street numbers of one or two digits left-padded with zeros to three.
  bool AjustarTagNro = false;
  // The IPI group is also written for the non-taxed IPI situations.
  bool GerarTagIPIparaNaoTributado = true;
  // Addresses get the city code from the city name, or the name from the code, through the
  // shared municipality table, whose cache file is in PathArquivoMunicipios (the program
  // folder when empty).
  bool NormatizarMunicipios = false;
  TOrvoTagAssinatura GerarTagAssinatura = TOrvoTagAssinatura::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  // The state registrations and the SUFRAMA registration are checked, with an alert each.
  bool ValidarInscricoes = false;
  // The ISSQN service-list item is checked against the federal list.
  bool ValidarListaServicos = false;
  bool CamposFatObrigatorios = true;
  // Forcing of the ICMS fields the authorities reject as missing (938: retained ST; 906:
  // effective ICMS for final consumers), by environment.
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
};

class TNFeXmlWriter : public dfe::TOrvoXmlWriter {
 public:
  // The writer keeps the document (not owned) and changes it while writing.
  explicit TNFeXmlWriter(TNFe& AOwner);
  ~TNFeXmlWriter() override;

  TNFeXmlWriterOptions& Opcoes();
  TNFe& NFe() { return FNFe; }
  // The technical responsible's code and its identifier, for infRespTec.
  int IdCSRT = 0;
  std::string CSRT;

  std::unique_ptr<dfe::TOrvoXmlWriterOptions> CriarOpcoes() override;
  // Builds the whole document into Document(); the alert list holds the findings. Raises
  // only when a municipality lookup of the address normalisation fails.
  bool GerarXml() override;
  // The digits of infNFe.ID followed by "-nfe.xml".
  std::string ObterNomeArquivo() override;

 private:
  using TNode = std::unique_ptr<dfe::TOrvoXmlNode>;

  // ---- Frame --------------------------------------------------------------------------
  TNode GerarInfNFe();
  void GerarInfNFeSupl(dfe::TOrvoXmlNode& NFeNode);
  // The groups after infNFe: the supplement and the signature in NFeNode, the protocol in the
  // processed wrapper.
  void GerarGruposAposOAssinado(dfe::TOrvoXmlNode& NFeNode) override;
  bool DocumentoProcessado() const override;
  // The outputs of the address normalisation: city code, city name and state.
  struct TMunicipioUF {
    int cMun = 0;
    std::string xMun;
    std::string UF;
  };
  TMunicipioUF AjustarMunicipioUF(int cMun, const std::string& xMun, const std::string& UF, int cPais);
  // "Número de ocorrências maior que o máximo permitido - Máximo N" when the list is longer.
  void AlertarOcorrencias(int quantidade, int maximo, const char* ID, const char* TAG, const char* Descricao = "");
  // "Número de ocorrências menor que o mínimo permitido - Mínimo 1" for an empty required list.
  void AlertarNenhumaOcorrencia(int quantidade, const char* ID, const char* TAG, const char* Descricao);
  // Appends every element of the list in order.
  static void Anexar(dfe::TOrvoXmlNode& pai, TNFeXmlNodes&& filhos);
  // The type and size of a percentage field: four decimals and 1-7 from 3.10, else 2 and 1-5.
  TNode GerarPercentual(const char* ID, const char* TAG, Currency valor, const char* Descricao, int16_t ocorrencias = 1);
  TNode GerarPercentual(const char* ID, const char* TAG, double valor, const char* Descricao, int16_t ocorrencias = 1);
  double Versao() const { return FNFe.infNFe.Versao; }
  // The layout version as written in versao attributes ("4.00").
  std::string TextoVersao() const;
  // A date-time with the zone offset it was read with, or, for a document made here (no
  // offset kept), with the zone of the issuer's state by the time-zone setting.
  std::string DataHoraComFuso(TDateTime dataHora, const std::string& fuso) const;
  // Field values: money as its number, a date-time as a date.
  static rtl::Variant Valor(Currency c) { return c.ToDouble(); }
  static rtl::Variant Data(TDateTime d) { return rtl::Variant::FromDateTime(d); }

  // ---- Identification and references --------------------------------------------------
  TNode GerarIde();
  TNFeXmlNodes GerarNFref();
  TNode GerarRefNFe(int i);
  TNode GerarRefNF(int i);
  TNode GerarRefNFP(int i);
  TNode GerarRefCTe(int i);
  TNode GerarRefECF(int i);

  // ---- Parties and places -------------------------------------------------------------
  TNode GerarEmit();
  TNode GerarEnderEmit();
  TNode GerarAvulsa();
  TNode GerarDest();
  TNode GerarEnderDest(std::string& UFDest);
  TNode GerarLocal(const TLocal& local, const char* nome, char letra, bool entrega);
  TNode GerarRetirada();
  TNode GerarEntrega();
  TNFeXmlNodes GerarAutXML();
  TNode GerarAgropecuario();
  TNFeXmlNodes GerarDefensivo();

  // ---- Items and product details -------------------------------------------------------
  TNFeXmlNodes GerarDet();
  TNode GerarProd(int item);
  TNFeXmlNodes GerarNVE(int item);
  TNFeXmlNodes GerarDI(int item);
  TNFeXmlNodes GerarAdi(int item, int di);
  TNFeXmlNodes GerarDetExport(int item);
  TNFeXmlNodes GerarRastro(int item);
  TNode GerarImposto(int item);

  // ---- Specific products and fuel -------------------------------------------------------
  TNode GerarVeicProd(int item);
  TNFeXmlNodes GerarMed(int item);
  TNFeXmlNodes GerarArma(int item);
  TNode GerarComb(int item);
  TNode GerarCIDE(int item);
  TNode GerarEncerrante(int item);
  TNFeXmlNodes GerarOrigComb(int item);
  TNode GerarICMSComb(int item);
  TNode GerarICMSInter(int item);
  TNode GerarICMSCons(int item);

  // ---- Item taxes -----------------------------------------------------------------------
  TNode GerarICMS(int item);  // TNFeXmlWriterICMS
  TNode GerarIPI(int item);
  TNode GerarII(int item);
  TNode GerarPIS(int item);
  TNode GerarPISST(int item);
  TNode GerarCOFINS(int item);
  TNode GerarCOFINSST(int item);
  TNode GerarISSQN(int item);
  TNode GerarICMSUFDest(int item);
  TNode GerarImpostoDevol(int item);
  TNode GerarIS(int item);
  void GerarCredPresumido(int item, TNFeXmlNodes& gCred);
  TNode GerarObsItem(int item);
  TNode GerarObsContItem(int item);
  TNode GerarObsFiscoItem(int item);
  TNode GerarDFeReferenciado(const TDFeReferenciado& DFeReferenciado);
  // PIS and COFINS, and their ST groups, differ only in names and layout IDs.
  struct TNomesPISCOFINS;
  struct TValoresPISCOFINS;
  struct TNomesST;
  struct TValoresST;
  TNode GerarPISouCOFINS(const TNomesPISCOFINS& n, const TValoresPISCOFINS& t);
  TNode GerarST(const TNomesST& n, const TValoresST& t);
  TNode GerarObservacaoDoItem(const TobsItem& obs, const char* nome, const char* idCampo, const char* idTexto);

  // ---- Written by the tax-reform, totals, transport, payment and closing writers --------
  // ---- IBS and CBS of the item ------------------------------------------------------------
  TNode GerarIBSCBS(const TIBSCBS& IBSCBS);
  // Both the entity type and the operation type of the government purchase are set.
  bool CompraGovernamental() const;
  TNode GerarGIBSCBS(const TgIBSCBS& g);
  TNode GerarGIBSUF(const TgIBSUF& g);
  TNode GerarGIBSMun(const TgIBSMun& g);
  TNode GerarGCBS(const TgCBS& g);
  // One field of the shared IBS/CBS group shape: layout ID, tag, value and description.
  struct TCampoIBSCBS {
    const char* ID;
    const char* TAG;
    double valor;
    const char* Descricao;
  };
  TNode GerarGrupoIBSouCBS(const char* nome, const TCampoIBSCBS& aliquota, const TgDif& gDif,
                           const TgDevTrib& gDevTrib, const TgRed& gRed, const TCampoIBSCBS& valor);
  TNode GerarGDif(const TgDif& g);
  TNode GerarGDevTrib(const TgDevTrib& g);
  TNode GerarGRed(const TgRed& g);
  TNode GerarGTribRegular(const TgTribRegular& g);
  TNode GerarGTribCompraGov(const TgTribCompraGov& g);
  TNode GerarGIBSCBSMono(const TgIBSCBSMono& g);
  TNode GerarGMonoPadrao(const TgMonoPadrao& g);
  TNode GerarGrupoMonoRetencao(const char* nome, const char* sufixo, double qBC, double adRemIBS, double vIBS,
                               double adRemCBS, double vCBS);
  TNode GerarGMonoReten(const TgMonoReten& g);
  TNode GerarGMonoRet(const TgMonoRet& g);
  TNode GerarGMonoDif(const TgMonoDif& g);
  TNode GerarGTransfCred(const TgTransfCred& g);
  TNode GerarGAjusteCompet(const TgAjusteCompet& g);
  TNode GerarGEstornoCred(const TgEstornoCred& g);
  TNode GerarGCredPresOper(const TgCredPresOper& g);
  TNode GerarGIBSCBSCredPres(const TgIBSCBSCredPres& g, const char* nome);
  TNode GerarGCredPresIBSZFM(const TCredPresIBSZFM& g);

  // ---- Totals ---------------------------------------------------------------------------
  TNode GerarTotal();
  TNode GerarICMSTot();
  TNode GerarISSQNtot();
  TNode GerarRetTrib();
  TNode GerarISTot();
  TNode GerarIBSCBSTot(const TIBSCBSTot& t);
  TNode GerarGIBSTot(const TgIBSTot& t);
  TNode GerarGIBSUFTot(const TgIBSUFTot& t);
  TNode GerarGIBSMunTot(const TgIBSMunTot& t);
  TNode GerarGCBSTot(const TgCBSTot& t);
  TNode GerarGMonoTot(const TgMono& t);
  TNode GerarGEstornoCredTot(const TgEstornoCred& t);

  // ---- Transport ------------------------------------------------------------------------
  TNode GerarTransp();
  TNode GerarTransporta();
  TNode GerarRetTransp();
  TNode GerarVeicTransp();
  TNFeXmlNodes GerarReboque();
  TNFeXmlNodes GerarVol();
  TNFeXmlNodes GerarLacres(int volume);
  // placa, UF and RNTC of the vehicle or of a trailer, with the UF check.
  void GerarVeiculo(dfe::TOrvoXmlNode& no, const TVeiculo& v, const char* idPlaca, const char* idUF,
                    const char* idRNTC);

  // ---- Billing and payment --------------------------------------------------------------
  TNode GerarCobr();
  TNode GerarFat();
  TNFeXmlNodes GerarDup();
  void GerarPag(TNFeXmlNodes& pag);
  // The fields of one payment into its detPag (4.00) or pag (before 4.00) element.
  void GerarDetPag(dfe::TOrvoXmlNode& no, const TpagCollectionItem& p);

  // ---- Additional information and closing groups ----------------------------------------
  TNode GerarInfIntermed();
  TNode GerarInfAdic();
  template <class TLista>
  TNFeXmlNodes GerarObservacoes(const TLista& lista, const char* nome, const char* idLista, const char* idCampo,
                                const char* idTexto, const char* descricaoLista);
  TNFeXmlNodes GerarProcRef();
  TNode GerarExporta();
  TNode GerarCompra();
  TNode GerarCana();
  TNFeXmlNodes GerarForDia();
  TNFeXmlNodes GerarDeduc();
  TNode GerarInfRespTec();
  TNode GerarInfPAA();
  TNode GerarProtNFe();
  TNode GerarGCompraGov();
  TNode GerarGPagAntecipado();

  TNFe& FNFe;

  // Working fields, set by GerarXml before any group is written.
  bool FpUsar_tcDe4 = false;
  TOrvoTipoCampo FormatoValor4ou2 = TOrvoTipoCampo::tcDe2;
  TOrvoTipoCampo FormatoValor10ou4 = TOrvoTipoCampo::tcDe4;
  TOrvoTipoCampo FormatoAliq4ou2 = TOrvoTipoCampo::tcDe2;  // set and used by the ICMS writer
  std::string FpChaveNFe;
  bool FpGerarGrupoIBSCBSTot = false;
};

}  // namespace orvo::nfe
