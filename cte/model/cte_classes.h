// cte/model/cte_classes.h — one transport document in memory: a CT-e (model 57), a CT-e OS
// (model 67), a GTV-e (model 64) or a simplified CT-e (model 57, simplified layout). The same
// object graph serves the four kinds; each uses the groups its layout has and leaves the others
// empty. The model is plain data: it validates, converts and computes nothing.
//
// Every group is a plain value owned by its parent, so it exists for the parent's whole life
// and a path such as ide.toma4.enderToma.xMun never meets an absent group. Repeated groups are
// owning lists (foundation::TOrvoCollection): New and Add append an element built with its own
// groups and lists, Items / operator[] and SetItem raise rtl::EListError for an index outside
// the list, and SetItem frees the element it replaces.
//
// Numbers: money and most quantities are Currency (four decimals held exactly); the tax-reform
// IBS/CBS groups, vICMSDeson, vTotDFe, pRedutor, qtdRat, unidRat, qCarga and vEspecie of the
// GTV-e and the layout version are double. A date-time of 0 means not set. A new object has
// every number 0, every text empty and every enumeration at its first value, except
// ide.indGlobalizado and both infCteSub.indAlteraToma, which start as tiNao.
#pragma once
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/model/proc_cte.h"
#include "dfe/xml/xml_base.h"
#include "foundation/collection.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte {

using rtl::Currency;
using rtl::TDateTime;

// An owning list of the model.
template <class T>
using TCTeCollection = foundation::TOrvoCollection<T>;

// ===== Identification =================================================================

struct TInfCTe {
  std::string Id;     // "CTe" followed by the 44-digit access key
  double versao = 0;  // layout version (2.00, 3.00, 4.00)
};

// Address of a party (taker, sender, shipper, receiver, recipient).
struct TEndereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
  int cPais = 0;
  std::string xPais;
};

// Address without country and with a telephone (issuer, GTV-e origin and destination).
struct TEnderEmit {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
  std::string fone;
};

// Taker given by its role.
struct TToma03 {
  TqzteTomador Toma{};
};

// Taker who is another party.
struct TToma4 {
  TqzteTomador toma{};
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

struct TinfPercursoCollectionItem {
  std::string UFPer;  // state crossed
};
using TinfPercursoCollection = TCTeCollection<TinfPercursoCollectionItem>;

struct TrefDFeCollectionItem {
  std::string refDFeAnt;  // key of a referenced earlier document
};
using TrefDFeCollection = TCTeCollection<TrefDFeCollectionItem>;

// Purchase by a government body.
struct TgCompraGovReduzido {
  TtpEnteGov tpEnteGov{};
  double pRedutor = 0;
  TtpOperGov tpOperGov{};
  TrefDFeCollection refDFe;
};

struct TIde {
  int cUF = 0;
  int cCT = 0;
  int CFOP = 0;
  std::string natOp;
  TqzteFormaPagamento forPag{};  // layout 2.00 only
  int modelo = 0;                // 57, 64 or 67
  int serie = 0;
  int nCT = 0;
  TDateTime dhEmi = 0;
  // The zone offset ("-03:00") each date-time carried when the CT-e was read from XML, written
  // back as read; empty for a value set here, which takes the zone of its own date.
  std::string dhEmiFuso;
  TOrvoTipoImpressao tpImp{};
  TOrvoTipoEmissao tpEmis{};
  int cDV = 0;
  TOrvoTipoAmbiente tpAmb{};
  TqzteTipoCTe tpCTe{};
  TOrvoProcessoEmissao procEmi{};
  std::string verProc;
  TIndicador indGlobalizado = TIndicador::tiNao;
  std::string refCTe;  // layout 2.00 only
  int cMunEnv = 0;
  std::string xMunEnv;
  std::string UFEnv;
  TModal modal{};
  TqzteTipoServico tpServ{};
  int cMunIni = 0;
  std::string xMunIni;
  std::string UFIni;
  int cMunFim = 0;
  std::string xMunFim;
  std::string UFFim;
  TqzteRetira retira{};
  std::string xDetRetira;
  TindIEDest indIEToma{};
  TDateTime dhSaidaOrig = 0;    // GTV-e
  TDateTime dhChegadaDest = 0;  // GTV-e
  std::string dhSaidaOrigFuso;
  std::string dhChegadaDestFuso;
  TToma03 toma03;
  TToma4 toma4;
  TinfPercursoCollection infPercurso;
  TDateTime dhCont = 0;
  std::string dhContFuso;
  std::string xJust;
  TgCompraGovReduzido gCompraGov;
};

// ===== Complement =====================================================================

struct TPassCollectionItem {
  std::string xPass;  // code of a passage point
};
using TPassCollection = TCTeCollection<TPassCollectionItem>;

struct TFluxo {
  std::string xOrig;
  TPassCollection pass;
  std::string xDest;
  std::string xRota;
};

struct TSemData {
  TqzteTipoDataPeriodo tpPer{};
};
struct TComData {
  TqzteTipoDataPeriodo tpPer{};
  TDateTime dProg = 0;
};
struct TNoPeriodo {
  TqzteTipoDataPeriodo tpPer{};
  TDateTime dIni = 0;
  TDateTime dFim = 0;
};
struct TSemHora {
  TqzteTipoHorarioIntervalo tpHor{};
};
struct TComHora {
  TqzteTipoHorarioIntervalo tpHor{};
  TDateTime hProg = 0;
};
struct TNoInter {
  TqzteTipoHorarioIntervalo tpHor{};
  TDateTime hIni = 0;
  TDateTime hFim = 0;
};

// Delivery forecast: TipoData and TipoHora tell which of the six subgroups apply.
struct TEntrega {
  TqzteTipoDataPeriodo TipoData{};
  TqzteTipoHorarioIntervalo TipoHora{};
  TSemData semData;
  TComData comData;
  TNoPeriodo noPeriodo;
  TSemHora semHora;
  TComHora comHora;
  TNoInter noInter;
};

struct TObsContCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TObsContCollection = TCTeCollection<TObsContCollectionItem>;

struct TCompl {
  std::string xCaracAd;
  std::string xCaracSer;
  std::string xEmi;
  TFluxo fluxo;
  TEntrega Entrega;
  std::string origCalc;
  std::string destCalc;
  std::string xObs;
  TObsContCollection ObsCont;
  TObsContCollection ObsFisco;
};

// ===== Parties ========================================================================

struct TEmit {
  std::string CNPJ;
  std::string IE;
  std::string IEST;
  std::string xNome;
  std::string xFant;
  TEnderEmit enderEmit;
  TCRT CRT{};
};

struct TToma {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
  TqzteTomador Toma{};
  TindIEDest indIEToma{};
  std::string ISUF;
};

// Place of collection.
struct TLocColeta {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
};

struct TRem {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderReme;
  std::string email;
  TLocColeta locColeta;
};

struct TExped {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderExped;
  std::string email;
};

struct TReceb {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderReceb;
  std::string email;
};

// Place of delivery.
struct TLocEnt {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
};

struct TDest {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  std::string ISUF;
  TEndereco enderDest;
  std::string email;
  TLocEnt locEnt;
};

// ===== Service values =================================================================

struct TCompCollectionItem {
  std::string xNome;
  Currency vComp;
};
using TCompCollection = TCTeCollection<TCompCollectionItem>;

struct TVPrest {
  Currency vTPrest;
  Currency vRec;
  TCompCollection Comp;
};

// ===== Taxes ==========================================================================

struct TCST00 {
  TCSTIcms CST{};
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
};

struct TCST20 {
  TCSTIcms CST{};
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TCST45 {
  TCSTIcms CST{};
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TCST60 {
  TCSTIcms CST{};
  Currency vBCSTRet;
  Currency vICMSSTRet;
  Currency pICMSSTRet;
  Currency vCred;
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TCST90 {
  TCSTIcms CST{};
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  Currency vCred;
  double vICMSDeson = 0;
  std::string cBenef;
};

// ICMS due to another state.
struct TICMSOutraUF {
  TCSTIcms CST{};
  Currency pRedBCOutraUF;
  Currency vBCOutraUF;
  Currency pICMSOutraUF;
  Currency vICMSOutraUF;
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TICMSSN {
  TCSTIcms CST{};
  int indSN = 0;
};

// SituTrib tells which situation group applies (cst40, cst41 and cst51 use ICMS45).
struct TICMS {
  TCSTIcms SituTrib{};
  TCST00 ICMS00;
  TCST20 ICMS20;
  TCST45 ICMS45;
  TCST60 ICMS60;
  TCST90 ICMS90;
  TICMSOutraUF ICMSOutraUF;
  TICMSSN ICMSSN;
};

// ICMS shared with the state of destination.
struct TICMSUFFim {
  Currency vBCUFFim;
  Currency pFCPUFFim;
  Currency pICMSUFFim;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFFim;
  Currency vICMSUFFim;
  Currency vICMSUFIni;
};

struct TinfTribFed {
  Currency vPIS;
  Currency vCOFINS;
  Currency vIR;
  Currency vINSS;
  Currency vCSLL;
};

// Tax-reform IBS and CBS: every value and rate is a double.
struct TgDif {
  double pDif = 0;
  double vDif = 0;
};
struct TgDevTrib {
  double vDevTrib = 0;
};
struct TgRed {
  double pRedAliq = 0;
  double pAliqEfet = 0;
};

struct TgIBSUFValores {
  double pIBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBS = 0;
};

struct TgIBSMunValores {
  double pIBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBS = 0;
};

struct TgCBSValores {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
};

struct TgTribRegular {
  TCSTIBSCBS CSTReg{};
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0;
  double vTribRegIBSUF = 0;
  double pAliqEfetRegIBSMun = 0;
  double vTribRegIBSMun = 0;
  double pAliqEfetRegCBS = 0;
  double vTribRegCBS = 0;
};

struct TgTribCompraGov {
  double pAliqIBSUF = 0;
  double vTribIBSUF = 0;
  double pAliqIBSMun = 0;
  double vTribIBSMun = 0;
  double pAliqCBS = 0;
  double vTribCBS = 0;
};

struct TgIBSCBS {
  double vBC = 0;
  double vIBS = 0;
  TgIBSUFValores gIBSUF;
  TgIBSMunValores gIBSMun;
  TgCBSValores gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
};

// Credits to be reversed.
struct TgEstornoCred {
  double vIBSEstCred = 0;
  double vCBSEstCred = 0;
};

struct TIBSCBS {
  TCSTIBSCBS CST{};
  std::string cClassTrib;
  TIndicadorEx indDoacao{};  // tieNenhum: not informed
  TgIBSCBS gIBSCBS;
  TgEstornoCred gEstornoCred;
};

struct TImp {
  TICMS ICMS;
  Currency vTotTrib;
  std::string infAdFisco;
  TICMSUFFim ICMSUFFim;
  TinfTribFed infTribFed;
  TIBSCBS IBSCBS;
  double vTotDFe = 0;
};

// ===== Billing, substitution, totals and payments =====================================

struct TFat {
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};

struct TDupCollectionItem {
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
using TDupCollection = TCTeCollection<TDupCollectionItem>;

struct TCobr {
  TFat fat;
  TDupCollection dup;
};

struct TRefNF {
  std::string CNPJCPF;
  std::string modelo;
  int serie = 0;
  int subserie = 0;
  int nro = 0;
  Currency valor;
  TDateTime dEmi = 0;
};

struct TTomaICMS {
  std::string refNFe;
  TRefNF refNF;
  std::string refCte;
};

struct TTomaNaoICMS {
  std::string refCteAnu;
};

struct TInfCteSub {
  std::string chCte;      // key of the CT-e being substituted
  std::string refCteAnu;  // key of the annulment CT-e
  TTomaICMS tomaICMS;
  TTomaNaoICMS tomaNaoICMS;
  TIndicador indAlteraToma = TIndicador::tiNao;
};

struct Ttotal {
  Currency vTPrest;
  Currency vTRec;
};

struct TpgtoCollectionItem {
  std::string tpMeioPgto;
  std::string CNPJReceb;
  std::string CNPJBasePSP;
  int nPag = 0;
  std::string idTransacao;
};
using TpgtoCollection = TCTeCollection<TpgtoCollectionItem>;

struct TpgtoVinc {
  TpgtoCollection pgto;
};

// ===== Closing groups =================================================================

struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = TCTeCollection<TautXMLCollectionItem>;

struct TinfRespTec {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

struct TinfCTeSupl {
  std::string qrCodCTe;
};

// ===== Cargo and documents carried ====================================================

struct TInfQCollectionItem {
  dfe::TUnidMed cUnid{};
  std::string tpMed;
  Currency qCarga;
};
using TInfQCollection = TCTeCollection<TInfQCollectionItem>;

struct TInfCarga {
  Currency vCarga;
  std::string proPred;
  std::string xOutCat;
  TInfQCollection infQ;
  Currency vCargaAverb;
};

struct TLacreCollectionItem {
  std::string nLacre;
};
using TLacreCollection = TCTeCollection<TLacreCollectionItem>;

struct TinfUnidCargaCollectionItem {
  TUnidCarga tpUnidCarga{};
  std::string idUnidCarga;
  TLacreCollection lacUnidCarga;
  double qtdRat = 0;
};
using TinfUnidCargaCollection = TCTeCollection<TinfUnidCargaCollectionItem>;

struct TinfUnidTranspCollectionItem {
  TUnidTransp tpUnidTransp{};
  std::string idUnidTransp;
  TLacreCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};
using TinfUnidTranspCollection = TCTeCollection<TinfUnidTranspCollectionItem>;

struct TInfNFCollectionItem {
  std::string nRoma;
  std::string nPed;
  TqzteModeloNF modelo{};
  std::string serie;
  std::string nDoc;
  TDateTime dEmi = 0;
  Currency vBC;
  Currency vICMS;
  Currency vBCST;
  Currency vST;
  Currency vProd;
  Currency vNF;
  int nCFOP = 0;
  Currency nPeso;
  std::string PIN;
  TDateTime dPrev = 0;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfNFCollection = TCTeCollection<TInfNFCollectionItem>;

struct TInfNFeCollectionItem {
  std::string chave;
  std::string PIN;
  TDateTime dPrev = 0;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfNFeCollection = TCTeCollection<TInfNFeCollectionItem>;

struct TInfOutrosCollectionItem {
  TqzteTipoDocumento tpDoc{};
  std::string descOutros;
  std::string nDoc;
  TDateTime dEmi = 0;
  Currency vDocFisc;
  TDateTime dPrev = 0;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfOutrosCollection = TCTeCollection<TInfOutrosCollectionItem>;

// A content declaration (DC-e) carried.
struct TInfDCeCollectionItem {
  std::string chave;
};
using TInfDCeCollection = TCTeCollection<TInfDCeCollectionItem>;

struct TInfDoc {
  TInfNFCollection infNF;
  TInfNFeCollection infNFe;
  TInfOutrosCollection infOutros;
  TInfDCeCollection infDCe;
};

// ===== Earlier transport documents ====================================================

struct TIdDocAntPapCollectionItem {
  TqzteTipoDocumentoAnterior tpDoc{};
  std::string serie;
  std::string subser;
  std::string nDoc;
  TDateTime dEmi = 0;
};
using TIdDocAntPapCollection = TCTeCollection<TIdDocAntPapCollectionItem>;

struct TIdDocAntEleCollectionItem {
  std::string chave;
  std::string chCTe;  // the same key under the tag of the older layout
};
using TIdDocAntEleCollection = TCTeCollection<TIdDocAntEleCollectionItem>;

struct TIdDocAntCollectionItem {
  TIdDocAntPapCollection idDocAntPap;
  TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = TCTeCollection<TIdDocAntCollectionItem>;

struct TEmiDocAntCollectionItem {
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
  TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = TCTeCollection<TEmiDocAntCollectionItem>;

struct TDocAnt {
  TEmiDocAntCollection emiDocAnt;
};

struct TSegCollectionItem {
  TqzteRspSeg respSeg{};
  std::string xSeg;
  std::string nApol;
  std::string nAver;
  Currency vCarga;
};
using TSegCollection = TCTeCollection<TSegCollectionItem>;

// ===== Road mode ======================================================================

struct TEmiOCC {
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string UF;
  std::string fone;
};

// A collection order.
struct TOccCollectionItem {
  std::string serie;
  int nOcc = 0;
  TDateTime dEmi = 0;
  TEmiOCC emiOcc;
};
using TOccCollection = TCTeCollection<TOccCollectionItem>;

// A toll voucher.
struct TValePedCollectionItem {
  std::string CNPJForn;
  std::string nCompra;
  std::string CNPJPg;
  Currency vValePed;
};
using TValePedCollection = TCTeCollection<TValePedCollectionItem>;

struct TProp {
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  TtpProp tpProp{};
};

struct TVeicCollectionItem {
  std::string cInt;
  std::string RENAVAM;
  std::string placa;
  int tara = 0;   // kg
  int capKG = 0;  // kg
  int capM3 = 0;  // cubic metres
  TqzteTipoPropriedade tpProp{};
  TqzteTipoVeiculo tpVeic{};
  TTipoRodado tpRod{};
  TTipoCarroceria tpCar{};
  std::string UF;
  TProp Prop;
};
using TVeicCollection = TCTeCollection<TVeicCollectionItem>;

// A driver.
struct TMotoCollectionItem {
  std::string xNome;
  std::string CPF;
};
using TMotoCollection = TCTeCollection<TMotoCollectionItem>;

struct TRodo {
  std::string RNTRC;
  TDateTime dPrev = 0;
  TqzteLotacao lota{};
  std::string CIOT;
  TOccCollection occ;
  TValePedCollection valePed;
  TVeicCollection veic;
  TLacreCollection lacRodo;
  TMotoCollection moto;
};

struct TPropOS {
  std::string CNPJCPF;
  std::string TAF;
  std::string NroRegEstadual;
  std::string xNome;
  std::string IE;
  std::string UF;
  TtpProp tpProp{};
};

struct TVeicOS {
  std::string placa;
  std::string RENAVAM;
  TPropOS prop;
  std::string UF;
};

struct TinfFretamento {
  TtpFretamento tpFretamento{};
  TDateTime dhViagem = 0;
  std::string dhViagemFuso;  // as read from XML; empty otherwise
};

// Road mode of the CT-e OS.
struct TRodoOS {
  std::string TAF;
  std::string NroRegEstadual;
  TVeicOS veic;
  TinfFretamento infFretamento;
};

// ===== Air mode =======================================================================

struct TTarifa {
  std::string CL;
  std::string cTar;
  Currency vTar;
};

struct TpInfManuCollectionItem {
  TpInfManu nInfManu{};
};
using TpInfManuCollection = TCTeCollection<TpInfManuCollectionItem>;

struct TNatCarga {
  std::string xDime;
  TpInfManuCollection cinfManu;
  std::string cIMP;
};

// Dangerous goods.
struct TPeriCollectionItem {
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;
  std::string qVolTipo;
  std::string pontoFulgor;
  std::string qTotEmb;
  TpUniMed uniAP{};
};
using TPeriCollection = TCTeCollection<TPeriCollectionItem>;

struct TAereo {
  int nMinu = 0;
  std::string nOCA;
  TDateTime dPrevAereo = 0;
  std::string xLAgEmi;
  std::string IdT;
  TTarifa tarifa;
  TNatCarga natCarga;
  TPeriCollection peri;
};

// ===== Water mode =====================================================================

struct TBalsaCollectionItem {
  std::string xBalsa;
};
using TBalsaCollection = TCTeCollection<TBalsaCollectionItem>;

struct TInfNFAquavCollectionItem {
  std::string serie;
  std::string nDoc;
  double unidRat = 0;
};
using TInfNFAquavCollection = TCTeCollection<TInfNFAquavCollectionItem>;

struct TInfNFeAquavCollectionItem {
  std::string chave;
  double unidRat = 0;
};
using TInfNFeAquavCollection = TCTeCollection<TInfNFeAquavCollectionItem>;

struct TInfDocAquav {
  TInfNFAquavCollection infNF;
  TInfNFeAquavCollection infNFe;
};

// A container.
struct TdetContCollectionItem {
  std::string nCont;
  TLacreCollection Lacre;
  TInfDocAquav infDoc;
};
using TdetContCollection = TCTeCollection<TdetContCollectionItem>;

struct TAquav {
  Currency vPrest;  // base of the merchant-marine tax
  Currency vAFRMM;
  std::string nBooking;
  std::string nCtrl;
  std::string xNavio;
  TBalsaCollection balsa;
  std::string nViag;
  TqzteDirecao direc{};
  std::string prtEmb;
  std::string prtTrans;
  std::string prtDest;
  TTipoNavegacao tpNav{};
  std::string irin;
  TdetContCollection detCont;
};

// ===== Rail mode ======================================================================

struct TTrafMut {
  TqzteTrafegoMutuo respFat{};
  TqzteTrafegoMutuo ferrEmi{};
  Currency vFrete;
  std::string chCTeFerroOrigem;
};

struct TEnderFerro {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
};

struct TFerroEnvCollectionItem {
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string xNome;
  TEnderFerro enderFerro;
};
using TFerroEnvCollection = TCTeCollection<TFerroEnvCollectionItem>;

// A wagon; capacity and weights in tonnes.
struct TDetVagCollectionItem {
  int nVag = 0;
  Currency cap;
  std::string tpVag;
  Currency pesoR;
  Currency pesoBC;
};
using TDetVagCollection = TCTeCollection<TDetVagCollectionItem>;

struct TFerrov {
  TqzteTipoTrafego tpTraf{};
  TTrafMut trafMut;
  std::string fluxo;
  std::string idTrem;
  Currency vFrete;
  TFerroEnvCollection ferroEnv;
  TDetVagCollection detVag;
};

// ===== Pipeline and multimodal ========================================================

struct TDuto {
  Currency vTar;
  TDateTime dIni = 0;
  TDateTime dFim = 0;
  TclassDuto classDuto{};
  TtpContratacao tpContratacao{};  // gas pipelines only
  std::string codPontoEntrada;
  std::string codPontoSaida;
  std::string nContrato;
};

struct TMultimodal {
  std::string COTM;
  TqzdindNegociavel indNegociavel{};
  std::string xSeg;
  std::string CNPJ;
  std::string nApol;
  std::string nAver;
};

// ===== Other groups of the normal CT-e ================================================

struct TVeicNovosCollectionItem {
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string cMod;
  Currency vUnit;
  Currency vFrete;
};
using TVeicNovosCollection = TCTeCollection<TVeicNovosCollectionItem>;

struct TInfGlobalizado {
  std::string xObs;
};

struct TInfCTeMultimodalCollectionItem {
  std::string chCTeMultimodal;
};
using TInfCTeMultimodalCollection = TCTeCollection<TInfCTeMultimodalCollectionItem>;

struct TInfServVinc {
  TInfCTeMultimodalCollection infCTeMultimodal;
};

// Description of the service (CT-e OS).
struct TInfServico {
  std::string xDescServ;
  Currency qCarga;
};

// A referenced document (CT-e OS).
struct TinfDocRefCollectionItem {
  std::string nDoc;
  std::string serie;
  std::string subserie;
  TDateTime dEmi = 0;
  Currency vDoc;
  std::string chBPe;
};
using TinfDocRefCollection = TCTeCollection<TinfDocRefCollectionItem>;

struct TinfGTVeCompCollectionItem {
  TtpComp tpComp{};
  Currency vComp;
  std::string xComp;
};
using TinfGTVeCompCollection = TCTeCollection<TinfGTVeCompCollectionItem>;

// A GTV-e referenced by the CT-e.
struct TinfGTVeCollectionItem {
  std::string chCTe;
  TinfGTVeCompCollection Comp;
};
using TinfGTVeCollection = TCTeCollection<TinfGTVeCollectionItem>;

// Contents of a normal or substitute CT-e. Every transport mode's group exists; ide.modal
// (and, for the road mode of the CT-e OS, the model) tells which one is used.
struct TInfCTeNorm {
  TInfCarga infCarga;
  TInfDoc infDoc;
  TDocAnt docAnt;
  TSegCollection seg;
  TRodo rodo;
  TRodoOS rodoOS;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
  TDuto duto;
  TMultimodal multimodal;
  TPeriCollection peri;
  TVeicNovosCollection veicNovos;
  TCobr cobr;
  TInfCteSub infCteSub;
  TInfGlobalizado infGlobalizado;
  TInfServVinc infServVinc;
  TInfServico infServico;
  TinfDocRefCollection infDocRef;
  std::string refCTeCanc;
  TinfGTVeCollection infGTVe;
};

// ===== Complement and annulment =======================================================

struct TInfCteComp {
  std::string chave;  // key of the complemented CT-e
};

struct TInfCteCompCollectionItem {
  std::string chCTe;
};
using TInfCteCompCollection = TCTeCollection<TInfCteCompCollectionItem>;

struct TInfCteAnu {
  std::string chCTe;  // key of the annulled CT-e
  TDateTime dEmi = 0;
};

// ===== GTV-e ==========================================================================

struct TinfEspecieCollectionItem {
  TEspecie tpEspecie{};
  double vEspecie = 0;
  TtpNumerario tpNumerario{};
  std::string xMoedaEstr;
};
using TinfEspecieCollection = TCTeCollection<TinfEspecieCollectionItem>;

struct TinfVeiculoCollectionItem {
  std::string placa;
  std::string UF;
  std::string RNTRC;
};
using TinfVeiculoCollection = TCTeCollection<TinfVeiculoCollectionItem>;

struct TdetGTV {
  TinfEspecieCollection infEspecie;
  double qCarga = 0;
  TinfVeiculoCollection infVeiculo;
};

// ===== Simplified CT-e ================================================================

struct TinfNFeTranspParcialCollectionItem {
  std::string chNFe;
};
using TinfNFeTranspParcialCollection = TCTeCollection<TinfNFeTranspParcialCollectionItem>;

struct TinfDocAntCollectionItem {
  std::string chCTe;
  TtpPrest tpPrest{};
  TinfNFeTranspParcialCollection infNFeTranspParcial;
};
using TinfDocAntCollection = TCTeCollection<TinfDocAntCollectionItem>;

// A service leg.
struct TdetCollectionItem {
  int cMunIni = 0;
  std::string xMunIni;
  int cMunFim = 0;
  std::string xMunFim;
  Currency vPrest;
  Currency vRec;
  TCompCollection Comp;
  TInfNFeCollection infNFe;
  TinfDocAntCollection infdocAnt;
};
using TdetCollection = TCTeCollection<TdetCollectionItem>;

// The transport-mode groups of the simplified CT-e: objects of their own, apart from those of
// infCTeNorm.
struct TinfModal {
  TRodo rodo;
  TAereo aereo;
  TAquav aquav;
};

// ===== The document ===================================================================

class TCTe {
 public:
  TCTe() = default;
  TCTe(const TCTe&) = delete;
  TCTe& operator=(const TCTe&) = delete;

  TInfCTe infCTe;
  TIde ide;
  TCompl compl_;  // the layout's compl group ("compl" is a reserved word of C++)
  TEmit emit;
  TToma toma;  // the taker as a party of its own (CT-e OS and simplified CT-e)
  TRem rem;
  TExped exped;
  TReceb receb;
  TDest dest;
  TVPrest vPrest;
  TImp imp;
  TInfCTeNorm infCTeNorm;
  TInfCteComp infCteComp;
  TInfCteCompCollection infCteComp10;  // several complemented keys, newer layout
  TInfCteAnu infCteAnu;
  TautXMLCollection autXML;
  TinfRespTec infRespTec;
  TinfCTeSupl infCTeSupl;
  TEnderEmit origem;   // GTV-e
  TEnderEmit destino;  // GTV-e
  TdetGTV detGTV;      // GTV-e
  TInfCarga infCarga;  // simplified CT-e
  TdetCollection det;  // simplified CT-e
  TinfModal infModal;  // simplified CT-e
  TCobr cobr;          // simplified CT-e
  TInfCteSub infCteSub;  // simplified CT-e
  Ttotal total;        // simplified CT-e
  TpgtoVinc pgtoVinc;
  TProcCTe procCTe;  // authorisation data and the builder of the processed file
  dfe::TSignature signature;
};

}  // namespace orvo::cte
