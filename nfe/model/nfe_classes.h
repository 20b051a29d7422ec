// nfe/model/nfe_classes.h — the NF-e/NFC-e document (models 55 and 65) in memory: the root
// TNFe and every group of the layout, of every layout version, down to the tax-reform groups.
//
// Every group is a plain value owned by its parent: it exists for the parent's whole life,
// so a path such as NFe.Det.Items(i)->Prod.comb.CIDE can be followed without checking for an
// absent group. Repeated groups are owning lists (TNFeCollection) whose copy is deep. So the
// implicit copy of any class copies every field and every nested group and list item, and
// Assign is that copy: no field can be left behind, and nothing is shared between the two
// documents afterwards.
//
// Numbers: money (amounts, quantities and rates of the classic groups) is Currency, four
// decimals held exactly; unit values, the layout version, presumed credits, the government
// purchase reduction, the sugar-cane quantities, vNFTot and every tax-reform amount are
// double. A date-time of 0 means not set. A new object has every number 0, every text empty
// and every enumeration at its first value, except the defaults noted on the fields.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/xml/xml_base.h"
#include "foundation/base.h"
#include "foundation/collection.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/model/proc_nfe.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

using rtl::Currency;
using rtl::TDateTime;

// Every group: Assign is the full copy of the source.
template <class T>
struct TGrupoNFe {
  void Assign(const T& Source) { static_cast<T&>(*this) = Source; }
};

// An owning list of the model: the collection every document family holds its repeated
// groups in.
template <class T>
using TNFeCollection = foundation::TOrvoCollection<T>;

// ===== Identification and references ==================================================

struct TinfNFe : TGrupoNFe<TinfNFe> {
  std::string ID;     // the Id attribute of infNFe
  double Versao = 0;  // layout version (2.00 to 4.00); 0 means not set
};

// A referenced paper invoice of model 1 or 1A.
struct TRefNF : TGrupoNFe<TRefNF> {
  int cUF = 0;
  std::string AAMM;  // YYMM of issue
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
};

// A referenced rural producer's invoice.
struct TRefNFP : TGrupoNFe<TRefNFP> {
  int cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  std::string modelo;  // the model code as text
  int serie = 0;
  int nNF = 0;
};

// A referenced fiscal-printer receipt.
struct TRefECF : TGrupoNFe<TRefECF> {
  TqzdECFModRef modelo{};
  std::string nECF;
  std::string nCOO;
};

// One referenced document; it carries every alternative of the layout's choice and the
// writer decides from the filled fields which one it stands for.
struct TNFrefCollectionItem : TGrupoNFe<TNFrefCollectionItem> {
  std::string refNFe;
  std::string refNFeSig;
  std::string refCTe;
  TRefNF RefNF;
  TRefECF RefECF;
  TRefNFP RefNFP;
};
using TNFrefCollection = TNFeCollection<TNFrefCollectionItem>;

// Government purchase.
struct TgCompraGov : TGrupoNFe<TgCompraGov> {
  TtpEnteGov tpEnteGov{};
  double pRedutor = 0;
  TtpOperGov tpOperGov{};
};

struct TgPagAntecipadoCollectionItem : TGrupoNFe<TgPagAntecipadoCollectionItem> {
  std::string refNFe;  // key of the document of an advance payment
};
using TgPagAntecipadoCollection = TNFeCollection<TgPagAntecipadoCollectionItem>;

// Identification (ide). No defaults: whoever builds a document sets what applies.
struct TIde : TGrupoNFe<TIde> {
  int cUF = 0;
  int cNF = 0;
  std::string natOp;
  TqzdIndicadorPagamento indPag{};
  int modelo = 0;  // 55 NF-e, 65 NFC-e
  int serie = 0;
  int nNF = 0;
  TDateTime dEmi = 0;
  TDateTime dSaiEnt = 0;
  TDateTime hSaiEnt = 0;
  // The zone offsets ("-03:00") that dhEmi, dhSaiEnt and dhCont carried in a document read
  // from XML; written back as they were. Empty for a document made here, which is stamped
  // with the zone of the time-zone setting.
  std::string dEmiFuso;
  std::string dSaiEntFuso;
  std::string dhContFuso;
  TTipoNFe tpNF{};
  TqzdDestinoOperacao idDest{};
  int cMunFG = 0;
  TNFrefCollection NFref;
  TOrvoTipoImpressao tpImp{};
  TOrvoTipoEmissao tpEmis{};
  int cDV = 0;
  TOrvoTipoAmbiente tpAmb{};
  TqzdFinalidadeNFe finNFe{};
  TqzdConsumidorFinal indFinal{};
  TqzdPresencaComprador indPres{};
  TindIntermed indIntermed{};
  TOrvoProcessoEmissao procEmi{};
  std::string verProc;
  TDateTime dhCont = 0;
  std::string xJust;
  int cMunFGIBS = 0;
  TtpNFDebito tpNFDebito{};
  TtpNFCredito tpNFCredito{};
  TgCompraGov gCompraGov;
  TgPagAntecipadoCollection gPagAntecipado;
  TDateTime dPrevEntrega = 0;
};

// NFC-e supplement.
struct TinfNFeSupl : TGrupoNFe<TinfNFeSupl> {
  std::string qrCode;
  std::string urlChave;
};

// Signature of the authorised application (filled by the reader only).
struct TinfPAA : TGrupoNFe<TinfPAA> {
  std::string CNPJPAA;
  std::string SignatureValue;
  std::string Modulus;
  std::string Exponent;
};

// ===== Parties and places =============================================================

// The address of the issuer (TenderEmit) and of the recipient (TEnderDest).
struct TEndereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;  // the document sets 1058
  std::string xPais;  // the document sets "BRASIL"
  std::string fone;
};
struct TenderEmit : TEndereco, TGrupoNFe<TenderEmit> {};
struct TEnderDest : TEndereco, TGrupoNFe<TEnderDest> {};

// Issuer.
struct TEmit : TGrupoNFe<TEmit> {
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TqzdCRT CRT = TqzdCRT::crtRegimeNormal;  // the third value, not the first
};

// Issue by the tax office.
struct TAvulsa : TGrupoNFe<TAvulsa> {
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  TDateTime dEmi = 0;
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag = 0;
};

// Recipient.
struct TDest : TGrupoNFe<TDest> {
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string xNome;
  TEnderDest EnderDest;
  TindIEDest indIEDest{};
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;
};

// The pick-up (TRetirada) and delivery (TEntrega) places, the address inline.
struct TLocal {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;
  std::string xPais;
  std::string fone;
  std::string Email;
  std::string IE;
};
struct TRetirada : TLocal, TGrupoNFe<TRetirada> {};
struct TEntrega : TLocal, TGrupoNFe<TEntrega> {};

// A party allowed to obtain the document's XML.
struct TautXMLCollectionItem : TGrupoNFe<TautXMLCollectionItem> {
  std::string CNPJCPF;
};
using TautXMLCollection = TNFeCollection<TautXMLCollectionItem>;

// Intermediary (marketplace).
struct TinfIntermed : TGrupoNFe<TinfIntermed> {
  std::string CNPJ;
  std::string idCadIntTran;
};

// Technical responsible for the issuing software.
struct TinfRespTec : TGrupoNFe<TinfRespTec> {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

// ===== Tax-reform item groups (IS, IBS and CBS) ========================================
// Every amount, rate and quantity here is a double.

// Selective tax.
struct TgIS : TGrupoNFe<TgIS> {
  std::string CSTIS;
  std::string cClassTribIS;
  double vBCIS = 0;
  double pIS = 0;
  double pISEspec = 0;
  std::string uTrib;
  double qTrib = 0;
  double vIS = 0;
};

struct TgDif : TGrupoNFe<TgDif> {
  double pDif = 0;
  double vDif = 0;
};

struct TgDevTrib : TGrupoNFe<TgDevTrib> {
  double vDevTrib = 0;
};

struct TgRed : TGrupoNFe<TgRed> {
  double pRedAliq = 0;
  double pAliqEfet = 0;
};

// State IBS.
struct TgIBSUF : TGrupoNFe<TgIBSUF> {
  double pIBSUF = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSUF = 0;
};

// Municipal IBS.
struct TgIBSMun : TGrupoNFe<TgIBSMun> {
  double pIBSMun = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSMun = 0;
};

struct TgCBS : TGrupoNFe<TgCBS> {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
};

// Regular taxation.
struct TgTribRegular : TGrupoNFe<TgTribRegular> {
  TCSTIBSCBS CSTReg{};
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0;
  double vTribRegIBSUF = 0;
  double pAliqEfetRegIBSMun = 0;
  double vTribRegIBSMun = 0;
  double pAliqEfetRegCBS = 0;
  double vTribRegCBS = 0;
};

// Taxation of a government purchase.
struct TgTribCompraGov : TGrupoNFe<TgTribCompraGov> {
  double pAliqIBSUF = 0;
  double vTribIBSUF = 0;
  double pAliqIBSMun = 0;
  double vTribIBSMun = 0;
  double pAliqCBS = 0;
  double vTribCBS = 0;
};

// Normal calculation.
struct TgIBSCBS : TGrupoNFe<TgIBSCBS> {
  double vBC = 0;
  double vIBS = 0;  // state plus municipal
  TgIBSUF gIBSUF;
  TgIBSMun gIBSMun;
  TgCBS gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
};

struct TgMonoPadrao : TGrupoNFe<TgMonoPadrao> {
  double qBCMono = 0;
  double adRemIBS = 0;
  double adRemCBS = 0;
  double vIBSMono = 0;
  double vCBSMono = 0;
};

struct TgMonoReten : TGrupoNFe<TgMonoReten> {
  double qBCMonoReten = 0;
  double adRemIBSReten = 0;
  double vIBSMonoReten = 0;
  double adRemCBSReten = 0;
  double vCBSMonoReten = 0;
};

struct TgMonoRet : TGrupoNFe<TgMonoRet> {
  double qBCMonoRet = 0;
  double adRemIBSRet = 0;
  double vIBSMonoRet = 0;
  double adRemCBSRet = 0;
  double vCBSMonoRet = 0;
};

struct TgMonoDif : TGrupoNFe<TgMonoDif> {
  double pDifIBS = 0;
  double vIBSMonoDif = 0;
  double pDifCBS = 0;
  double vCBSMonoDif = 0;
};

// Single-phase fuel taxation.
struct TgIBSCBSMono : TGrupoNFe<TgIBSCBSMono> {
  TgMonoPadrao gMonoPadrao;
  TgMonoReten gMonoReten;
  TgMonoRet gMonoRet;
  TgMonoDif gMonoDif;
  double vTotIBSMonoItem = 0;
  double vTotCBSMonoItem = 0;
};

// Credit transfer.
struct TgTransfCred : TGrupoNFe<TgTransfCred> {
  double vCBS = 0;
  double vIBS = 0;
};

// Apportionment-period adjustment.
struct TgAjusteCompet : TGrupoNFe<TgAjusteCompet> {
  TDateTime competApur = 0;
  double vCBS = 0;
  double vIBS = 0;
};

// Credit reversal (of an item and of the totals).
struct TgEstornoCred : TGrupoNFe<TgEstornoCred> {
  double vIBSEstCred = 0;
  double vCBSEstCred = 0;
};

struct TgIBSCBSCredPres : TGrupoNFe<TgIBSCBSCredPres> {
  double pCredPres = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
};

// Presumed credit of the operation.
struct TgCredPresOper : TGrupoNFe<TgCredPresOper> {
  double vBCCredPres = 0;
  TcCredPres cCredPres{};
  TgIBSCBSCredPres gIBSCredPres;
  TgIBSCBSCredPres gCBSCredPres;
};

// Presumed IBS credit of the Manaus free-trade zone.
struct TCredPresIBSZFM : TGrupoNFe<TCredPresIBSZFM> {
  TDateTime competApur = 0;
  TTpCredPresIBSZFM tpCredPresIBSZFM{};
  double vCredPresIBSZFM = 0;
};

struct TIBSCBS : TGrupoNFe<TIBSCBS> {
  TCSTIBSCBS CST{};
  std::string cClassTrib;
  TIndicadorEx indDoacao{};
  TgIBSCBS gIBSCBS;
  TgIBSCBSMono gIBSCBSMono;
  TgTransfCred gTransfCred;
  TgAjusteCompet gAjusteCompet;
  TgEstornoCred gEstornoCred;
  TgCredPresOper gCredPresOper;
  TCredPresIBSZFM gCredPresIBSZFM;
};

// ===== Item taxes ======================================================================

// One object carries the fields of every ICMS group; the writer chooses the group from CST,
// CSOSN and the issuer's regime. Money unless typed otherwise.
struct TICMS : TGrupoNFe<TICMS> {
  TOrigemMercadoria orig{};
  TCSTIcms CST{};
  TCSOSNIcms CSOSN{};
  TqzdDeterminacaoBaseIcms modBC{};
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TqzdDeterminacaoBaseIcmsST modBCST{};  // may hold kAusente
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  std::string UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TqzdMotivoDesoneracaoICMS motDesICMS{};  // may hold kAusente
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
  Currency vICMSSubstituto;
  Currency vICMSSTDeson;
  TqzdMotivoDesoneracaoICMS motDesICMSST{};  // may hold kAusente
  Currency vFCPDif;
  Currency vFCPEfet;
  Currency pFCPDif;
  Currency adRemICMS;
  Currency vICMSMono;
  Currency adRemICMSReten;
  Currency vICMSMonoReten;
  Currency vICMSMonoDif;
  Currency adRemICMSRet;
  Currency vICMSMonoRet;
  Currency qBCMono;
  Currency qBCMonoReten;
  Currency pRedAdRem;
  TmotRedAdRem motRedAdRem{};
  Currency vICMSMonoOp;
  Currency qBCMonoRet;
  TIndicadorEx indDeduzDeson = TIndicadorEx::tieNenhum;
  std::string cBenefRBC;
};

struct TIPI : TGrupoNFe<TIPI> {
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int qSelo = 0;
  std::string cEnq;
  TqzdCstIpi CST{};
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
};

// Import tax.
struct TII : TGrupoNFe<TII> {
  Currency vBc;
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
};

struct TPIS : TGrupoNFe<TPIS> {
  TCSTPis CST{};
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

struct TPISST : TGrupoNFe<TPISST> {
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
  TIndSomaPISST indSomaPISST{};
};

struct TCOFINS : TGrupoNFe<TCOFINS> {
  TCSTCofins CST{};
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;  // held and copied only
  Currency vAliqProd;
  Currency qBCProd;
};

struct TCOFINSST : TGrupoNFe<TCOFINSST> {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST{};
};

// Municipal service tax.
struct TISSQN : TGrupoNFe<TISSQN> {
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TqzdISSQNcSitTrib cSitTrib{};
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TqzdindISSRet indISSRet{};
  Currency vISSRet;
  TqzdindISS indISS{};
  std::string cServico;
  int cMun = 0;
  int cPais = 0;
  std::string nProcesso;
  TindIncentivo indIncentivo{};
};

// ICMS of the destination state in interstate sales to a final consumer.
struct TICMSUFDest : TGrupoNFe<TICMSUFDest> {
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
};

// The taxes of an item (imposto).
struct TImposto : TGrupoNFe<TImposto> {
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  TgIS ISel;
  TIBSCBS IBSCBS;
};

// ===== Items and product details =======================================================

struct TNVECollectionItem : TGrupoNFe<TNVECollectionItem> {
  std::string NVE;
};
using TNVECollection = TNFeCollection<TNVECollectionItem>;

// Presumed-credit group (gCred).
struct TCredPresumidoCollectionItem : TGrupoNFe<TCredPresumidoCollectionItem> {
  std::string cCredPresumido;
  double pCredPresumido = 0;
  double vCredPresumido = 0;
};
using TCredPresumidoCollection = TNFeCollection<TCredPresumidoCollectionItem>;

// An addition of an import declaration.
struct TAdiCollectionItem : TGrupoNFe<TAdiCollectionItem> {
  int nAdicao = 0;
  int nSeqAdi = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
using TAdiCollection = TNFeCollection<TAdiCollectionItem>;

// An import declaration.
struct TDICollectionItem : TGrupoNFe<TDICollectionItem> {
  std::string nDi;
  TDateTime dDi = 0;
  std::string xLocDesemb;
  std::string UFDesemb;
  TDateTime dDesemb = 0;
  TqzdTipoViaTransp tpViaTransp{};
  Currency vAFRMM;
  TqzdTipoIntermedio tpIntermedio{};
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
using TDICollection = TNFeCollection<TDICollectionItem>;

struct TdetExportCollectionItem : TGrupoNFe<TdetExportCollectionItem> {
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  Currency qExport;
};
using TdetExportCollection = TNFeCollection<TdetExportCollectionItem>;

// Batch tracking.
struct TRastroCollectionItem : TGrupoNFe<TRastroCollectionItem> {
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  std::string cAgreg;
};
using TRastroCollection = TNFeCollection<TRastroCollectionItem>;

// New vehicle; the weights are held as text.
struct TveicProd : TGrupoNFe<TveicProd> {
  TqzdTipoOperacao tpOP{};
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int anoMod = 0;
  int anoFab = 0;
  std::string tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  std::string VIN;
  TqzdCondicaoVeiculo condVeic{};
  std::string cMod;
  std::string cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;

  // The label of the fuel code tpComb (1 "01 - ALCOOL" to 18 "18 - GASOLINA/ELETRICO");
  // any other number, or a text that is not one, gives tpComb unchanged.
  std::string CombDescricao() const;
};

struct TMedCollectionItem : TGrupoNFe<TMedCollectionItem> {
  std::string cProdANVISA;
  std::string xMotivoIsencao;
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Currency vPMC;
};
using TMedCollection = TNFeCollection<TMedCollectionItem>;

struct TArmaCollectionItem : TGrupoNFe<TArmaCollectionItem> {
  TqzdTipoArma tpArma{};
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
using TArmaCollection = TNFeCollection<TArmaCollectionItem>;

struct TCIDE : TGrupoNFe<TCIDE> {
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
};

struct TICMSComb : TGrupoNFe<TICMSComb> {
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
};

struct TICMSInter : TGrupoNFe<TICMSInter> {
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
};

struct TICMSCons : TGrupoNFe<TICMSCons> {
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  std::string UFcons;
};

// Pump totaliser readings.
struct Tencerrante : TGrupoNFe<Tencerrante> {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
};

struct TorigCombCollectionItem : TGrupoNFe<TorigCombCollectionItem> {
  TindImport indImport{};
  int cUFOrig = 0;
  Currency pOrig;
};
using TorigCombCollection = TNFeCollection<TorigCombCollectionItem>;

// Fuel.
struct TComb : TGrupoNFe<TComb> {
  int cProdANP = 0;
  Currency pMixGN;
  std::string descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  std::string CODIF;
  Currency qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  Currency pBio;
  TorigCombCollection origComb;
};

// The product of an item.
struct TProd : TGrupoNFe<TProd> {
  std::string cProd;
  int nItem = 0;
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  Currency qCom;
  double vUnCom = 0;
  Currency vProd;
  std::string cEANTrib;
  std::string uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TqzdIndicadorTotal IndTot{};
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  TveicProd veicProd;
  TMedCollection med;
  TArmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  TNVECollection NVE;
  std::string CEST;
  TqzdIndEscala indEscala = TqzdIndEscala::ieNenhum;  // the third value, not the first
  std::string CNPJFab;
  std::string cBenef;
  std::string cBarra;
  std::string cBarraTrib;
  TCredPresumidoCollection CredPresumido;
  TIndicadorEx indBemMovelUsado{};
  TTpCredPresIBSZFM tpCredPresIBSZFM{};
};

// An observation of an item.
struct TobsItem : TGrupoNFe<TobsItem> {
  std::string xCampo;
  std::string xTexto;
};

// The referenced electronic document of an item.
struct TDFeReferenciado : TGrupoNFe<TDFeReferenciado> {
  std::string chaveAcesso;
  int nItem = 0;
};

// One item line (det).
struct TDetCollectionItem : TGrupoNFe<TDetCollectionItem> {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;
  Currency vIPIDevol;
  std::string infAdProd;
  TobsItem obsCont;
  TobsItem obsFisco;
  Currency vItem;
  TDFeReferenciado DFeReferenciado;
};
using TDetCollection = TNFeCollection<TDetCollectionItem>;

// ===== Totals ==========================================================================

struct TICMSTot : TGrupoNFe<TICMSTot> {
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  Currency vFCP;
  Currency vBCST;
  Currency vST;
  Currency vFCPST;
  Currency vFCPSTRet;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vIPIDevol;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
  Currency vICMSMono;
  Currency vICMSMonoReten;
  Currency vICMSMonoRet;
  Currency qBCMono;
  Currency qBCMonoReten;
  Currency qBCMonoRet;
};

struct TISSQNtot : TGrupoNFe<TISSQNtot> {
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  TDateTime dCompet = 0;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TRegTribISSQN cRegTrib{};
};

// Withheld federal taxes.
struct TretTrib : TGrupoNFe<TretTrib> {
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;
};

struct TISTot : TGrupoNFe<TISTot> {
  double vIS = 0;
};

struct TgIBSUFTot : TGrupoNFe<TgIBSUFTot> {
  double vDif = 0;
  double vDevTrib = 0;
  double vIBSUF = 0;
};

struct TgIBSMunTot : TGrupoNFe<TgIBSMunTot> {
  double vDif = 0;
  double vDevTrib = 0;
  double vIBSMun = 0;
};

struct TgIBSTot : TGrupoNFe<TgIBSTot> {
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
  double vIBS = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
};

struct TgCBSTot : TGrupoNFe<TgCBSTot> {
  double vDif = 0;
  double vDevTrib = 0;
  double vCBS = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
};

struct TgMono : TGrupoNFe<TgMono> {
  double vIBSMono = 0;
  double vCBSMono = 0;
  double vIBSMonoReten = 0;
  double vCBSMonoReten = 0;
  double vIBSMonoRet = 0;
  double vCBSMonoRet = 0;
};

struct TIBSCBSTot : TGrupoNFe<TIBSCBSTot> {
  double vBCIBSCBS = 0;
  TgIBSTot gIBS;
  TgCBSTot gCBS;
  TgMono gMono;
  TgEstornoCred gEstornoCred;
};

// The totals are fields the caller fills; the model computes nothing.
struct TTotal : TGrupoNFe<TTotal> {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  TISTot ISTot;
  TIBSCBSTot IBSCBSTot;
  double vNFTot = 0;
};

// ===== Transport =======================================================================

struct TTransporta : TGrupoNFe<TTransporta> {
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

// ICMS withheld on transport.
struct TretTransp : TGrupoNFe<TretTransp> {
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
};

// A vehicle (TveicTransp) or a trailer (TReboqueCollectionItem).
struct TVeiculo {
  std::string placa;
  std::string UF;
  std::string RNTC;
};
struct TveicTransp : TVeiculo, TGrupoNFe<TveicTransp> {};
struct TReboqueCollectionItem : TVeiculo, TGrupoNFe<TReboqueCollectionItem> {};
using TReboqueCollection = TNFeCollection<TReboqueCollectionItem>;

struct TLacresCollectionItem : TGrupoNFe<TLacresCollectionItem> {
  std::string nLacre;
};
using TLacresCollection = TNFeCollection<TLacresCollectionItem>;

struct TVolCollectionItem : TGrupoNFe<TVolCollectionItem> {
  int qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  Currency pesoL;
  Currency pesoB;
  TLacresCollection Lacres;
};
using TVolCollection = TNFeCollection<TVolCollectionItem>;

struct TTransp : TGrupoNFe<TTransp> {
  TqzdModalidadeFrete modFrete{};
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TReboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
};

// ===== Billing and payment =============================================================

struct TFat : TGrupoNFe<TFat> {
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};

struct TDupCollectionItem : TGrupoNFe<TDupCollectionItem> {
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
using TDupCollection = TNFeCollection<TDupCollectionItem>;

struct TCobr : TGrupoNFe<TCobr> {
  TFat Fat;
  TDupCollection Dup;
};

// One payment (detPag).
struct TpagCollectionItem : TGrupoNFe<TpagCollectionItem> {
  TqzdFormaPagamento tPag{};
  std::string xPag;
  Currency vPag;
  TtpIntegra tpIntegra{};
  std::string CNPJ;
  TqzdBandeiraCartao tBand = static_cast<TqzdBandeiraCartao>(kAusente);  // no brand
  std::string cAut;
  TqzdIndicadorPagamento indPag = TqzdIndicadorPagamento::ipNenhum;
  TDateTime dPag = 0;
  std::string CNPJPag;
  std::string UFPag;
  std::string CNPJReceb;
  std::string idTermPag;
};

// The payments, with the change given.
class TpagCollection : public TNFeCollection<TpagCollectionItem> {
 public:
  Currency vTroco;
  // vTroco and every payment line.
  void Assign(const TpagCollection& Source) { *this = Source; }
};

// ===== Additional information, export, purchase, sugar cane, agriculture ===============

struct TobsContCollectionItem : TGrupoNFe<TobsContCollectionItem> {
  std::string xCampo;
  std::string xTexto;
};
using TobsContCollection = TNFeCollection<TobsContCollectionItem>;

struct TobsFiscoCollectionItem : TGrupoNFe<TobsFiscoCollectionItem> {
  std::string xCampo;
  std::string xTexto;
};
using TobsFiscoCollection = TNFeCollection<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem : TGrupoNFe<TprocRefCollectionItem> {
  std::string nProc;
  TqzdIndicadorProcesso indProc{};
  TtpAto tpAto{};
};
using TprocRefCollection = TNFeCollection<TprocRefCollectionItem>;

struct TInfAdic : TGrupoNFe<TInfAdic> {
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

struct TExporta : TGrupoNFe<TExporta> {
  std::string UFembarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

struct TCompra : TGrupoNFe<TCompra> {
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

struct TForDiaCollectionItem : TGrupoNFe<TForDiaCollectionItem> {
  int dia = 0;
  Currency qtde;
};
using TForDiaCollection = TNFeCollection<TForDiaCollectionItem>;

struct TDeducCollectionItem : TGrupoNFe<TDeducCollectionItem> {
  std::string xDed;
  Currency vDed;
};
using TDeducCollection = TNFeCollection<TDeducCollectionItem>;

// Sugar-cane supply.
struct Tcana : TGrupoNFe<Tcana> {
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
};

struct TdefensivoCollectionItem : TGrupoNFe<TdefensivoCollectionItem> {
  std::string nReceituario;
  std::string CPFRespTec;
};
using TdefensivoCollection = TNFeCollection<TdefensivoCollectionItem>;

struct TguiaTransito : TGrupoNFe<TguiaTransito> {
  std::string UFGuia;
  TtpGuia tpGuia = TtpGuia::tpgNenhum;
  std::string serieGuia;
  std::string nGuia;
};

struct Tagropecuario : TGrupoNFe<Tagropecuario> {
  TdefensivoCollection defensivo;
  TguiaTransito guiaTransito;
};

// ===== The document ====================================================================

// One NF-e (model 55) or NFC-e (model 65). A new document has the issuer's and the
// recipient's country set to 1058 "BRASIL".
class TNFe : public TGrupoNFe<TNFe> {
 public:
  TNFe();
  // Defined with the model, so that a source using a document does not compile the copy and
  // the destruction of every group again.
  ~TNFe();
  TNFe(const TNFe&);
  TNFe(TNFe&&);
  TNFe& operator=(const TNFe&);
  TNFe& operator=(TNFe&&);

  TinfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TinfIntermed infIntermed;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  Tcana cana;
  TautXMLCollection autXML;
  TinfNFeSupl infNFeSupl;
  dfe::TSignature signature;  // the enveloped signature's values
  TProcNFe procNFe;
  TinfRespTec infRespTec;
  Tagropecuario agropecuario;
  TinfPAA infPAA;
};

// The authorisation moment (procNFe.dhRecbto) on the clock the emission is shown in: moved from
// the zone it was read with to the zone of dhEmi, or to the host's when the emission carries
// none. A protocol read without its zone stands as it is; 0 stays 0.
rtl::TDateTime AutorizacaoNoFusoDaEmissao(const TNFe& nota);

}  // namespace orvo::nfe
