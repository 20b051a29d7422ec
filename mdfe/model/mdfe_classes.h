// mdfe/model/mdfe_classes.h — one MDF-e (model 58, layouts 1.00 and 3.00) in memory: the root
// TMDFe and every group of the layout, down to the cargo units of the documents carried.
//
// Every group is a plain value owned by its parent: it exists for the parent's whole life, so a
// path such as MDFe.rodo.infANTT.valePed.disp can be followed without checking for an absent
// group. Repeated groups are owning lists (foundation::TOrvoCollection) whose copy is deep: an
// element belongs to exactly one list and goes with it. The model holds data only; the XML and
// INI forms fix the decimals of its numbers when they write them.
//
// A new object has every text empty, every number and date-time 0 and every enumeration at its
// first value, except the defaults noted on the fields.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/xml/dfe_comum_proc.h"
#include "dfe/xml/xml_base.h"
#include "foundation/collection.h"
#include "mdfe/model/mdfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe {

using rtl::TDateTime;

// An owning list of the model.
template <class T>
using TMDFeCollection = foundation::TOrvoCollection<T>;

// The namespace of the MDF-e layout.
inline constexpr const char* kNamespaceMDFe = "http://www.portalfiscal.inf.br/mdfe";

// ===== Identification ===================================================================

struct TinfMDFe {
  std::string Id;     // "MDFe" and the access key; set by the XML writer
  double versao = 0;  // layout version, 1 or 3
};

struct TinfMunCarregaCollectionItem {
  int32_t cMunCarrega = 0;  // IBGE code
  std::string xMunCarrega;
};
using TinfMunCarregaCollection = TMDFeCollection<TinfMunCarregaCollectionItem>;

struct TinfPercursoCollectionItem {
  std::string UFPer;  // a state crossed
};
using TinfPercursoCollection = TMDFeCollection<TinfPercursoCollectionItem>;

struct TIde {
  int32_t cUF = 0;
  TOrvoTipoAmbiente tpAmb{};
  TTpEmitenteMDFe tpEmit{};
  TTransportadorMDFe tpTransp{};
  std::string modelo;  // "58", set by the document list
  int32_t serie = 0;
  int32_t nMDF = 0;
  int32_t cMDF = 0;  // numeric code of the key; 0 draws a random one when the key is made
  int32_t cDV = 0;
  TModalMDFe modal{};
  TDateTime dhEmi = 0;
  // The zone offset ("-03:00") each date-time carried when the MDF-e was read from XML, written
  // back as read; empty for a value set here, which takes the zone of its own date.
  std::string dhEmiFuso;
  TOrvoTipoEmissao tpEmis{};
  TOrvoProcessoEmissao procEmi{};
  std::string verProc;
  std::string UFIni;
  std::string UFFim;
  TinfMunCarregaCollection infMunCarrega;
  TinfPercursoCollection infPercurso;
  TDateTime dhIniViagem = 0;
  std::string dhIniViagemFuso;
  TIndicador indCanalVerde = TIndicador::tiNao;
  TIndicador indCarregaPosterior = TIndicador::tiNao;
};

// ===== Issuer ===========================================================================

struct TenderEmit {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
  std::string fone;
  std::string email;
};

struct Temit {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  TenderEmit enderEmit;
};

// ===== Road mode ========================================================================

struct TinfCIOTCollectionItem {
  std::string CIOT;
  std::string CNPJCPF;  // party responsible for the CIOT
};
using TinfCIOTCollection = TMDFeCollection<TinfCIOTCollectionItem>;

struct TinfContrato {
  std::string NroContrato;
  double vContratoGlobal = 0;
};

struct TinfContratanteCollectionItem {
  std::string xNome;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  TinfContrato infContrato;
};
using TinfContratanteCollection = TMDFeCollection<TinfContratanteCollectionItem>;

struct TCompCollectionItem {
  TComp tpComp{};
  double vComp = 0;
  std::string xComp;  // description of a tcOutros component
};
using TCompCollection = TMDFeCollection<TCompCollectionItem>;

struct TInfPrazoCollectionItem {
  int32_t nParcela = 0;
  TDateTime dVenc = 0;
  double vParcela = 0;
};
using TInfPrazoCollection = TMDFeCollection<TInfPrazoCollectionItem>;

struct TinfBanc {
  std::string codBanco;
  std::string codAgencia;
  std::string CNPJIPEF;  // CNPJ of the payment institution
  std::string PIX;
};

// One payment of the freight operation (also the payment element of the payment events).
struct TinfPagCollectionItem {
  std::string xNome;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  TCompCollection Comp;
  double vContrato = 0;
  TIndicador indAltoDesemp = TIndicador::tiNao;
  TIndPag indPag{};
  double vAdiant = 0;
  TIndicador indAntecipaAdiant = TIndicador::tiNao;
  TInfPrazoCollection infPrazo;
  TtpAntecip tpAntecip{};
  TinfBanc infBanc;
};
using TinfPagCollection = TMDFeCollection<TinfPagCollectionItem>;

struct TdispCollectionItem {
  std::string CNPJForn;  // supplier
  std::string CNPJPg;    // payer
  std::string nCompra;   // purchase or voucher number
  double vValePed = 0;
  TtpValePed tpValePed{};
};
using TdispCollection = TMDFeCollection<TdispCollectionItem>;

// A toll voucher.
struct TvalePed {
  TdispCollection disp;
  TcategCombVeic categCombVeic{};
};

struct TinfANTT {
  std::string RNTRC;
  TinfCIOTCollection infCIOT;
  TinfContratanteCollection infContratante;
  TvalePed valePed;  // the 3.00 place of the toll voucher
  TinfPagCollection infPag;
};

// The owner of a vehicle that is not the issuer's.
struct Tprop {
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  TtpProp tpProp{};
};

struct TcondutorCollectionItem {
  std::string xNome;
  std::string CPF;
};
using TcondutorCollection = TMDFeCollection<TcondutorCollectionItem>;

struct TveicTracao {
  std::string cInt;
  std::string placa;
  std::string RENAVAM;
  int32_t tara = 0;
  int32_t capKG = 0;
  int32_t capM3 = 0;
  Tprop prop;
  TcondutorCollection condutor;
  TTipoRodado tpRod{};
  TTipoCarroceria tpCar{};
  std::string UF;
};

struct TveicReboqueCollectionItem {
  std::string cInt;
  std::string placa;
  std::string RENAVAM;
  int32_t tara = 0;
  int32_t capKG = 0;
  int32_t capM3 = 0;
  Tprop prop;
  TTipoCarroceria tpCar{};
  std::string UF;
};
using TveicReboqueCollection = TMDFeCollection<TveicReboqueCollectionItem>;

struct TlacresCollectionItem {
  std::string nLacre;
};
using TlacresCollection = TMDFeCollection<TlacresCollectionItem>;

struct Trodo {
  std::string RNTRC;  // the 1.00 place
  std::string CIOT;   // the 1.00 place
  TinfANTT infANTT;
  TveicTracao veicTracao;
  TveicReboqueCollection veicReboque;
  TvalePed valePed;  // the 1.00 place of the toll voucher; a group of its own
  std::string codAgPorto;
  TlacresCollection lacRodo;
};

// ===== Air, waterway and rail modes ======================================================

struct Taereo {
  std::string nac;
  std::string matr;
  std::string nVoo;
  std::string cAerEmb;
  std::string cAerDes;
  TDateTime dVoo = 0;
};

struct TinfTermCarregCollectionItem {
  std::string cTermCarreg;
  std::string xTermCarreg;
};
using TinfTermCarregCollection = TMDFeCollection<TinfTermCarregCollectionItem>;

struct TinfTermDescarregCollectionItem {
  std::string cTermDescarreg;
  std::string xTermDescarreg;
};
using TinfTermDescarregCollection = TMDFeCollection<TinfTermDescarregCollectionItem>;

struct TinfEmbCombCollectionItem {
  std::string cEmbComb;
  std::string xBalsa;
};
using TinfEmbCombCollection = TMDFeCollection<TinfEmbCombCollectionItem>;

struct TinfUnidCargaVaziaCollectionItem {
  std::string idUnidCargaVazia;
  TUnidCarga tpUnidCargaVazia{};
};
using TinfUnidCargaVaziaCollection = TMDFeCollection<TinfUnidCargaVaziaCollectionItem>;

struct TinfUnidTranspVaziaCollectionItem {
  std::string idUnidTranspVazia;
  TUnidTransp tpUnidTranspVazia{};
};
using TinfUnidTranspVaziaCollection = TMDFeCollection<TinfUnidTranspVaziaCollectionItem>;

struct Taquav {
  std::string CNPJAgeNav;
  std::string irin;
  std::string tpEmb;
  std::string cEmbar;
  std::string xEmbar;
  std::string nViagem;
  std::string cPrtEmb;
  std::string cPrtDest;
  std::string prtTrans;
  TTipoNavegacao tpNav{};
  TinfTermCarregCollection infTermCarreg;
  TinfTermDescarregCollection infTermDescarreg;
  TinfEmbCombCollection infEmbComb;
  TinfUnidCargaVaziaCollection infUnidCargaVazia;
  TinfUnidTranspVaziaCollection infUnidTranspVazia;
  std::string MMSI;
};

struct TvagCollectionItem {
  double pesoBC = 0;
  double pesoR = 0;
  std::string tpVag;
  std::string serie;
  int32_t nVag = 0;
  int32_t nSeq = 0;
  double TU = 0;
};
using TvagCollection = TMDFeCollection<TvagCollectionItem>;

struct Tferrov {
  std::string xPref;
  TDateTime dhTrem = 0;
  std::string dhTremFuso;  // as read from XML; empty otherwise
  std::string xOri;
  std::string xDest;
  int32_t qVag = 0;
  TvagCollection vag;
};

// ===== Documents carried ================================================================

struct TinfUnidCargaCollectionItem {
  TUnidCarga tpUnidCarga{};
  std::string idUnidCarga;
  TlacresCollection lacUnidCarga;
  double qtdRat = 0;
};
using TinfUnidCargaCollection = TMDFeCollection<TinfUnidCargaCollectionItem>;

struct TinfUnidTranspCollectionItem {
  TUnidTransp tpUnidTransp{};
  std::string idUnidTransp;
  TlacresCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};
using TinfUnidTranspCTeCollection = TMDFeCollection<TinfUnidTranspCollectionItem>;

// Dangerous goods.
struct TPeriCollectionItem {
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;  // as written
  std::string qVolTipo;  // as written
};
using TPeriCTeCollection = TMDFeCollection<TPeriCollectionItem>;

struct TinfEntregaParcial {
  double qtdTotal = 0;
  double qtdParcial = 0;
};

struct TinfNFePrestParcialCollectionItem {
  std::string chNFe;
};
using TinfNFePrestParcialCollection = TMDFeCollection<TinfNFePrestParcialCollectionItem>;

struct TinfCTeCollectionItem {
  std::string chCTe;
  std::string SegCodBarra;   // second bar code of a contingency print
  std::string indReentrega;  // as written
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
  TinfEntregaParcial infEntregaParcial;
  TIndicadorEx indPrestacaoParcial = TIndicadorEx::tieNenhum;
  TinfNFePrestParcialCollection infNFePrestParcial;
};
using TinfCTeCollection = TMDFeCollection<TinfCTeCollectionItem>;

// A paper transport document.
struct TinfCTCollectionItem {
  std::string nCT;
  int32_t serie = 0;
  int32_t subser = 0;
  TDateTime dEmi = 0;
  double vCarga = 0;
  TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTCollection = TMDFeCollection<TinfCTCollectionItem>;

struct TinfNFeCollectionItem {
  std::string chNFe;
  std::string SegCodBarra;
  std::string indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
};
using TinfNFeCollection = TMDFeCollection<TinfNFeCollectionItem>;

// A paper invoice.
struct TinfNFCollectionItem {
  std::string CNPJ;
  std::string UF;
  int32_t nNF = 0;
  int32_t serie = 0;
  TDateTime dEmi = 0;
  double vNF = 0;
  int32_t PIN = 0;  // SUFRAMA PIN
  TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfNFCollection = TMDFeCollection<TinfNFCollectionItem>;

struct TinfMDFeTranspCollectionItem {
  std::string chMDFe;
  std::string indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
};
using TinfMDFeTranspCollection = TMDFeCollection<TinfMDFeTranspCollectionItem>;

// One unloading municipality and the documents unloaded there.
struct TinfMunDescargaCollectionItem {
  int32_t cMunDescarga = 0;
  std::string xMunDescarga;
  TinfCTeCollection infCTe;
  TinfCTCollection infCT;
  TinfNFeCollection infNFe;
  TinfNFCollection infNF;
  TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = TMDFeCollection<TinfMunDescargaCollectionItem>;

struct TinfDoc {
  TinfMunDescargaCollection infMunDescarga;
};

// ===== Insurance, totals and closing groups ==============================================

struct TAverCollectionItem {
  std::string nAver;  // endorsement number
};
using TAverCollection = TMDFeCollection<TAverCollectionItem>;

struct TSegCollectionItem {
  TRspSegMDFe respSeg{};
  std::string CNPJCPF;  // the responsible party
  std::string xSeg;     // insurer
  std::string CNPJ;     // insurer's CNPJ
  std::string nApol;
  TAverCollection aver;
};
using TSegCollection = TMDFeCollection<TSegCollectionItem>;

struct Ttot {
  int32_t qCTe = 0;
  int32_t qCT = 0;
  int32_t qNFe = 0;
  int32_t qNF = 0;
  int32_t qMDFe = 0;
  double vCarga = 0;
  TUnidMed cUnid{};
  double qCarga = 0;
};

struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = TMDFeCollection<TautXMLCollectionItem>;

struct TinfAdic {
  std::string infAdFisco;
  std::string infCpl;
};

// The technical responsible: idCSRT and hashCSRT hold what a reader found; the writer writes
// both from its own settings.
struct TinfRespTec {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int32_t idCSRT = 0;
  std::string hashCSRT;
};

struct TinfMDFeSupl {
  std::string qrCodMDFe;
};

struct TinfLocal {
  int32_t CEP = 0;
  double latitude = 0;
  double longitude = 0;
};

// The predominant product.
struct TprodPred {
  TCarga tpCarga{};
  std::string xProd;
  std::string cEAN;
  std::string NCM;
  TinfLocal infLocalCarrega;
  TinfLocal infLocalDescarrega;
};

// ===== The document =====================================================================

class TMDFe {
 public:
  TMDFe();
  // Defined with the model, so that a source using a document does not compile the copy and
  // the destruction of every group again.
  ~TMDFe();
  TMDFe(const TMDFe&);
  TMDFe(TMDFe&&);
  TMDFe& operator=(const TMDFe&);
  TMDFe& operator=(TMDFe&&);

  TinfMDFe infMDFe;
  TIde Ide;
  Temit emit;
  Trodo rodo;
  Taereo aereo;
  Taquav aquav;
  Tferrov ferrov;
  TinfDoc infDoc;
  TSegCollection seg;
  Ttot tot;
  TlacresCollection lacres;
  TautXMLCollection autXML;
  TinfAdic infAdic;
  TinfRespTec infRespTec;
  TinfMDFeSupl infMDFeSupl;
  TprodPred prodPred;
  // The authorisation protocol; builds the processed document (mdfeProc, version "3.00").
  dfe::TProcDFe procMDFe;
  // Set by the XML reader when the processed file carries the registered cancellation of this
  // manifest's key; the DAMDFE then prints it as cancelled.
  bool CanceladoNoArquivo = false;
  dfe::TSignature signature;  // the enveloped signature's values
};

}  // namespace orvo::mdfe
