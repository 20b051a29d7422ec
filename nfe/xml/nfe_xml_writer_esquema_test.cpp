// Documents written by the NF-e writer, signed with the test company's certificate, checked
// against the official schemas and verified by xmlsec1: each must give no alert and no
// schema error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/documents/validador.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

std::filesystem::path Esquema(const char* pacote, const char* arquivo) {
  return SharedDataDir() / "schemas" / "nfe" / pacote / arquivo;
}

// The IBS/CBS group of an item under the regular rates, and its totals.
void IBSCBSRegular(TNFe& nfe, TIBSCBS& i, TCSTIBSCBS cst = TCSTIBSCBS::cst000, const char* cClassTrib = "000001") {
  i.CST = cst;
  i.cClassTrib = cClassTrib;
  i.gIBSCBS.vBC = 20;
  i.gIBSCBS.gIBSUF.pIBSUF = 0.1;
  i.gIBSCBS.gIBSUF.vIBSUF = 0.02;
  i.gIBSCBS.gIBSMun.pIBSMun = 0;
  i.gIBSCBS.gIBSMun.vIBSMun = 0;
  i.gIBSCBS.vIBS = 0.02;
  i.gIBSCBS.gCBS.pCBS = 0.9;
  i.gIBSCBS.gCBS.vCBS = 0.18;
  TIBSCBSTot& t = nfe.Total.IBSCBSTot;
  t.vBCIBSCBS = 20;
  t.gIBS.gIBSUFTot.vIBSUF = 0.02;
  t.gIBS.vIBS = 0.02;
  t.gCBS.vCBS = 0.18;
  nfe.Total.vNFTot = 20.2;
}

void ReformaRegular(TNFe& nfe) { IBSCBSRegular(nfe, nfe.Det[0]->Imposto.IBSCBS); }

void ReformaReducaoEDiferimento(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i, TCSTIBSCBS::cst200, "200001");
  i.indDoacao = TIndicadorEx::tieSim;
  i.gIBSCBS.gIBSUF.gRed.pRedAliq = 60;
  i.gIBSCBS.gIBSUF.gRed.pAliqEfet = 0.04;
  i.gIBSCBS.gCBS.gRed.pRedAliq = 60;
  i.gIBSCBS.gCBS.gRed.pAliqEfet = 0.36;
  i.gIBSCBS.gCBS.gDif.pDif = 10;
  i.gIBSCBS.gCBS.gDif.vDif = 0.02;
  i.gIBSCBS.gIBSUF.gDevTrib.vDevTrib = 0.01;
  i.gIBSCBS.gTribRegular.CSTReg = TCSTIBSCBS::cst000;
  i.gIBSCBS.gTribRegular.cClassTribReg = "000001";
  i.gIBSCBS.gTribRegular.pAliqEfetRegIBSUF = 0.1;
  i.gIBSCBS.gTribRegular.vTribRegIBSUF = 0.02;
  i.gIBSCBS.gTribRegular.pAliqEfetRegCBS = 0.9;
  i.gIBSCBS.gTribRegular.vTribRegCBS = 0.18;
  nfe.Total.IBSCBSTot.gCBS.vDif = 0.02;
  nfe.Total.IBSCBSTot.gIBS.gIBSUFTot.vDevTrib = 0.01;
  i.gEstornoCred.vIBSEstCred = 12345.67;  // above 9,999.99: the schema's size
  i.gEstornoCred.vCBSEstCred = 1;
  nfe.Total.IBSCBSTot.gEstornoCred.vIBSEstCred = 12345.67;
  nfe.Total.IBSCBSTot.gEstornoCred.vCBSEstCred = 1;
}

void ReformaMonofasia(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  i.CST = TCSTIBSCBS::cst620;
  i.cClassTrib = "620001";
  TgIBSCBSMono& m = i.gIBSCBSMono;
  m.gMonoPadrao.qBCMono = 10;
  m.gMonoPadrao.adRemIBS = 0.1;
  m.gMonoPadrao.adRemCBS = 0.9;
  m.gMonoPadrao.vIBSMono = 1;
  m.gMonoPadrao.vCBSMono = 9;
  m.gMonoReten.qBCMonoReten = 10;
  m.gMonoReten.adRemIBSReten = 0.1;
  m.gMonoReten.vIBSMonoReten = 1;
  m.gMonoReten.adRemCBSReten = 0.9;
  m.gMonoReten.vCBSMonoReten = 9;
  m.gMonoRet.qBCMonoRet = 10;
  m.gMonoRet.adRemIBSRet = 0.1;
  m.gMonoRet.vIBSMonoRet = 1;
  m.gMonoRet.adRemCBSRet = 0.9;
  m.gMonoRet.vCBSMonoRet = 9;
  m.gMonoDif.pDifIBS = 10;
  m.gMonoDif.vIBSMonoDif = 0.1;
  m.gMonoDif.pDifCBS = 10;
  m.gMonoDif.vCBSMonoDif = 0.9;
  m.vTotIBSMonoItem = 1;
  m.vTotCBSMonoItem = 9;
  nfe.Total.IBSCBSTot.gMono.vIBSMono = 1;
  nfe.Total.IBSCBSTot.gMono.vCBSMono = 9;
  nfe.Total.IBSCBSTot.gMono.vIBSMonoReten = 1;
  nfe.Total.IBSCBSTot.gMono.vCBSMonoReten = 9;
  nfe.Total.IBSCBSTot.gMono.vIBSMonoRet = 1;
  nfe.Total.IBSCBSTot.gMono.vCBSMonoRet = 9;
}

void ReformaTransferenciaEAjuste(TNFe& nfe) {
  TIBSCBS& a = nfe.Det[0]->Imposto.IBSCBS;
  a.CST = TCSTIBSCBS::cst800;
  a.cClassTrib = "800001";
  a.gTransfCred.vIBS = 1;
  a.gTransfCred.vCBS = 2;
  TIBSCBS& b = NovoItem(nfe).Imposto.IBSCBS;
  b = TIBSCBS();
  b.CST = TCSTIBSCBS::cst811;
  b.cClassTrib = "811001";
  b.gAjusteCompet.competApur = rtl::EncodeDate(2026, 1, 1);
  b.gAjusteCompet.vIBS = 1;
  b.gAjusteCompet.vCBS = 2;
}

void ReformaCompraGovernamental(TNFe& nfe) {
  nfe.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgUniao;
  nfe.Ide.gCompraGov.pRedutor = 10;
  nfe.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i);
  i.gIBSCBS.gTribCompraGov.pAliqIBSUF = 0.1;
  i.gIBSCBS.gTribCompraGov.vTribIBSUF = 0.02;
  i.gIBSCBS.gTribCompraGov.pAliqIBSMun = 0;
  i.gIBSCBS.gTribCompraGov.vTribIBSMun = 0;
  i.gIBSCBS.gTribCompraGov.pAliqCBS = 0.9;
  i.gIBSCBS.gTribCompraGov.vTribCBS = 0.18;
}

void ReformaCreditoPresumido(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i);
  i.gCredPresOper.vBCCredPres = 20;
  i.gCredPresOper.cCredPres = TcCredPres::cp01;
  i.gCredPresOper.gIBSCredPres.pCredPres = 1;
  i.gCredPresOper.gIBSCredPres.vCredPres = 0.2;
  i.gCredPresOper.gIBSCredPres.vCredPresCondSus = 0;
  i.gCredPresOper.gCBSCredPres.pCredPres = 1;
  i.gCredPresOper.gCBSCredPres.vCredPres = 0;
  i.gCredPresOper.gCBSCredPres.vCredPresCondSus = 0.2;
  nfe.Total.IBSCBSTot.gIBS.vCredPres = 0.2;
  nfe.Total.IBSCBSTot.gCBS.vCredPresCondSus = 0.2;
}

// The presumed IBS credit of the Manaus free-trade zone, in place of the operation's.
void ReformaCreditoPresumidoZFM(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i);
  i.gCredPresIBSZFM.competApur = rtl::EncodeDate(2026, 1, 1);
  i.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensConsumoFinal;
  i.gCredPresIBSZFM.vCredPresIBSZFM = 0.5;
}

// The selective tax of the item and of the totals, and the authorised application's
// signature that documents of other systems carry.
void ReformaImpostoSeletivo(TNFe& nfe) {
  ReformaRegular(nfe);
  TgIS& is = nfe.Det[0]->Imposto.ISel;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  is.vBCIS = 20;
  is.pIS = 5;
  is.pISEspec = 0.5;
  is.uTrib = "UN";
  is.qTrib = 2;
  is.vIS = 1;
  nfe.Total.ISTot.vIS = 1;
  nfe.infPAA.CNPJPAA = "11222333000181";
  nfe.infPAA.SignatureValue = "c2lnbmF0dXJl";
  nfe.infPAA.Modulus = "bW9kdWx1cw==";
  nfe.infPAA.Exponent = "AQAB";
}

// A fuel item sold at the pump: ANP product, CIDE, the pump's meter readings and the origin of
// the fuel.
void ItemDeCombustivel(TNFe& nfe) {
  TProd& prod = nfe.Det[0]->Prod;
  prod.NCM = "27101259";
  prod.CFOP = "5656";
  prod.uCom = "L";
  prod.uTrib = "L";
  TComb& c = prod.comb;
  c.cProdANP = 320102001;
  c.descANP = "GASOLINA C COMUM";
  c.UFcons = "SP";
  c.CIDE.qBCProd = Currency(2);
  c.CIDE.vAliqProd = Currency(0.1);
  c.CIDE.vCIDE = Currency(0.2);
  c.encerrante.nBico = 1;
  c.encerrante.nBomba = 1;
  c.encerrante.nTanque = 2;
  c.encerrante.vEncIni = Currency(1000);
  c.encerrante.vEncFin = Currency(1002);
  c.pBio = Currency(14);
  TorigCombCollectionItem& nacional = *c.origComb.New();
  nacional.indImport = TindImport::iiNacional;
  nacional.cUFOrig = 35;
  nacional.pOrig = Currency(80);
  TorigCombCollectionItem& importado = *c.origComb.New();
  importado.indImport = TindImport::iiImportado;
  importado.cUFOrig = 33;
  importado.pOrig = Currency(20);
}

void ReformaPagamentoAntecipado(TNFe& nfe) {
  ReformaRegular(nfe);
  nfe.Ide.gPagAntecipado.New()->refNFe = "35250311222333000181550010000001231123456780";
}

void ReformaNFCe(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  TIBSCBS& a = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, a);
  TIBSCBS& b = NovoItem(nfe).Imposto.IBSCBS;
  b = TIBSCBS();
  b.CST = TCSTIBSCBS::cst550;  // in an NFC-e only the code and the class
  b.cClassTrib = "550001";
}

// A return of goods referring to every kind of earlier document, issued in the national
// contingency service.
void DevolucaoEmContingencia(TNFe& nfe) {
  nfe.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
  nfe.Ide.tpNF = TTipoNFe::tnEntrada;
  nfe.Ide.tpEmis = TOrvoTipoEmissao::teSVCAN;
  nfe.Ide.dhCont = rtl::EncodeDateTime(2025, 3, 10, 8, 0, 0, 0);
  nfe.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000001231123456780";
  TNFrefCollectionItem& nf = *nfe.Ide.NFref.New();
  nf.RefNF.cUF = 35;
  nf.RefNF.AAMM = "2401";
  nf.RefNF.CNPJ = "11222333000181";
  nf.RefNF.modelo = 1;
  nf.RefNF.serie = 1;
  nf.RefNF.nNF = 10;
  TNFrefCollectionItem& nfp = *nfe.Ide.NFref.New();
  nfp.RefNFP.cUF = 35;
  nfp.RefNFP.AAMM = "2402";
  nfp.RefNFP.CNPJCPF = "12345678909";
  nfp.RefNFP.IE = "ISENTO";
  nfp.RefNFP.modelo = "04";
  nfp.RefNFP.nNF = 9;
  nfe.Ide.NFref.New()->refCTe = "35250311222333000181570010000001001123456782";
  TNFrefCollectionItem& ecf = *nfe.Ide.NFref.New();
  ecf.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
  ecf.RefECF.nECF = "001";
  ecf.RefECF.nCOO = "000123";
  nfe.Det[0]->Prod.CFOP = "1202";
  nfe.Cobr = TCobr();
  nfe.pag.Items(0)->indPag = TqzdIndicadorPagamento::ipNenhum;
  nfe.pag.Items(0)->tPag = TqzdFormaPagamento::fpSemPagamento;
  nfe.pag.Items(0)->vPag = Currency(0);
}

// An interstate sale to a consumer who pays no ICMS, with the destination state's share.
void InterestadualConsumidorFinal(TNFe& nfe) {
  nfe.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
  nfe.Dest.EnderDest.cMun = 3304557;
  nfe.Dest.EnderDest.xMun = "RIO DE JANEIRO";
  nfe.Dest.EnderDest.UF = "RJ";
  nfe.Det[0]->Prod.CFOP = "6108";
  TICMSUFDest& d = nfe.Det[0]->Imposto.ICMSUFDest;
  d.vBCUFDest = Currency(20);
  d.vBCFCPUFDest = Currency(20);
  d.pFCPUFDest = Currency(2);
  d.pICMSUFDest = Currency(20);
  d.pICMSInter = Currency(12);
  d.pICMSInterPart = Currency(100);
  d.vFCPUFDest = Currency(0.4);
  d.vICMSUFDest = Currency(1.6);
  d.vICMSUFRemet = Currency(0);
  nfe.Total.ICMSTot.vFCPUFDest = Currency(0.4);
  nfe.Total.ICMSTot.vICMSUFDest = Currency(1.6);
}

// An NFC-e to a consumer known by CPF, paid part by credit card and part by PIX.
void NFCeCPFCartaoEPix(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  nfe.Dest.CNPJCPF = "12345678909";
  nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
  nfe.pag.vTroco = Currency(0);
  TpagCollectionItem& cartao = *nfe.pag.Items(0);
  cartao.indPag = TqzdIndicadorPagamento::ipVista;
  cartao.tPag = TqzdFormaPagamento::fpCartaoCredito;
  cartao.vPag = Currency(12);
  cartao.tpIntegra = TtpIntegra::tiPagIntegrado;
  cartao.CNPJ = "11222333000181";
  cartao.tBand = TqzdBandeiraCartao::bcVisa;
  cartao.cAut = "123456";
  TpagCollectionItem& pix = *nfe.pag.New();
  pix.indPag = TqzdIndicadorPagamento::ipVista;
  pix.tPag = TqzdFormaPagamento::fpPagamentoInstantaneo;
  pix.vPag = Currency(8);
  pix.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
}

// An NFC-e issued offline, in contingency.
void NFCeOffline(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  nfe.Ide.tpEmis = TOrvoTipoEmissao::teOffLine;
  nfe.Ide.dhCont = rtl::EncodeDateTime(2025, 3, 10, 9, 0, 0, 0);
  nfe.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";
}

// CST 550 in an NF-e: the code, the class and nothing more.
void ReformaCST550NFe(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  i.CST = TCSTIBSCBS::cst550;
  i.cClassTrib = "550001";
}

// A credit note and a debit note of the reform.
void ReformaNotaDeCredito(TNFe& nfe) {
  ReformaRegular(nfe);
  nfe.Ide.finNFe = TqzdFinalidadeNFe::fnCredito;
  nfe.Ide.tpNFCredito = TtpNFCredito::tcMultaJuros;
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000001231123456780";
}

void ReformaNotaDeDebito(TNFe& nfe) {
  ReformaRegular(nfe);
  nfe.Ide.finNFe = TqzdFinalidadeNFe::fnDebito;
  nfe.Ide.tpNFDebito = TtpNFDebito::tdMultaJuros;
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000001231123456780";
}

// A service item beside the goods: IPI and ISSQN instead of ICMS, with the service totals.
void ItemDeServico(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe);
  item.Prod.cProd = "S01";
  item.Prod.xProd = "INSTALACAO";
  item.Prod.NCM = "00";
  item.Prod.CFOP = "5933";
  TImposto& i = item.Imposto;
  i.ICMS = TICMS();
  i.IPI.cEnq = "999";
  i.IPI.CST = TqzdCstIpi::ipi99;
  i.IPI.vBC = Currency(20);
  i.IPI.pIPI = Currency(5);
  i.IPI.vIPI = Currency(1);
  TISSQN& iss = i.ISSQN;
  iss.vBC = Currency(20);
  iss.vAliq = Currency(5);
  iss.vISSQN = Currency(1);
  iss.cMunFG = 3550308;
  iss.cListServ = "14.01";
  iss.vDeducao = Currency(0.5);
  iss.vISSRet = Currency(0.25);
  iss.indISS = TqzdindISS::iiExigivel;
  iss.cServico = "1401";
  iss.cMun = 3550308;
  iss.cPais = 1058;
  iss.indIncentivo = TindIncentivo::iiNao;
  TISSQNtot& t = nfe.Total.ISSQNtot;
  t.vServ = Currency(20);
  t.vBC = Currency(20);
  t.vISS = Currency(1);
  t.vPIS = Currency(0.33);
  t.vCOFINS = Currency(1.52);
  t.dCompet = rtl::EncodeDate(2025, 3, 10);
  t.vDeducao = Currency(0.5);
  t.vISSRet = Currency(0.25);
  t.cRegTrib = TRegTribISSQN::RTISSMEEPP;
  nfe.Total.ICMSTot.vIPI = Currency(1);
  nfe.Total.ICMSTot.vNF = Currency(41);
  nfe.pag.Items(0)->vPag = Currency(41);
  nfe.Cobr.Fat.vOrig = Currency(41);
  nfe.Cobr.Fat.vLiq = Currency(41);
  nfe.Cobr.Dup.Items(0)->vDup = Currency(41);
}

// A supplier or buyer abroad.
void DestinatarioNoExterior(TNFe& nfe) {
  nfe.Ide.idDest = TqzdDestinoOperacao::doExterior;
  nfe.Ide.indFinal = TqzdConsumidorFinal::cfNao;
  TDest& dest = nfe.Dest;
  dest.CNPJCPF = "";
  dest.idEstrangeiro = "US123456";
  dest.xNome = "OVERSEAS TRADING INC";
  dest.EnderDest.xLgr = "MAIN STREET";
  dest.EnderDest.nro = "500";
  dest.EnderDest.xBairro = "DOWNTOWN";
  dest.EnderDest.cMun = 9999999;
  dest.EnderDest.xMun = "EXTERIOR";
  dest.EnderDest.UF = "EX";
  dest.EnderDest.CEP = 0;
  dest.EnderDest.cPais = 2496;
  dest.EnderDest.xPais = "ESTADOS UNIDOS";
  dest.indIEDest = TindIEDest::inNaoContribuinte;
}

// Numbers whose first two digits are this year's: the registers of exports and of the
// drawback acts are checked against the current year.
std::string DoAnoCorrente(const std::string& resto) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(rtl::Now(), ano, mes, dia);
  return std::to_string(ano % 100 / 10) + std::to_string(ano % 10) + resto;
}

std::string NumeroDrawback() {
  const std::string corpo = DoAnoCorrente("123456");
  return corpo + foundation::DigitoModulo11(corpo, 2, 9);
}

// An import: goods bought abroad, one declaration with one addition, and the import tax.
void Importacao(TNFe& nfe) {
  DestinatarioNoExterior(nfe);
  nfe.Ide.natOp = "IMPORTACAO";
  nfe.Ide.tpNF = TTipoNFe::tnEntrada;
  TDetCollectionItem& item = *nfe.Det[0];
  item.Prod.CFOP = "3102";
  TDICollectionItem& di = *item.Prod.DI.New();
  di.nDi = "2501234567";
  di.dDi = rtl::EncodeDate(2025, 3, 1);
  di.xLocDesemb = "PORTO DE SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = rtl::EncodeDate(2025, 3, 5);
  di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
  di.vAFRMM = Currency(2.5);
  di.tpIntermedio = TqzdTipoIntermedio::tiContaOrdem;
  di.CNPJ = "11222333000181";
  di.UFTerceiro = "SP";
  di.cExportador = "OVERSEAS01";
  TAdiCollectionItem& adi = *di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FABRICANTE01";
  adi.vDescDI = Currency(0.5);
  adi.nDraw = NumeroDrawback();
  TII& ii = item.Imposto.II;
  ii.vBc = Currency(20);
  ii.vDespAdu = Currency(1);
  ii.vII = Currency(2);
  ii.vIOF = Currency(0.1);
  nfe.Total.ICMSTot.vII = Currency(2);
}

// An export: the place of shipment and, for the item, the drawback act and the register
// of an indirect export.
void Exportacao(TNFe& nfe) {
  DestinatarioNoExterior(nfe);
  nfe.Ide.natOp = "EXPORTACAO";
  TDetCollectionItem& item = *nfe.Det[0];
  item.Prod.CFOP = "7101";
  item.Imposto.ICMS.CST = TCSTIcms::cst41;
  TdetExportCollectionItem& direta = *item.Prod.detExport.New();
  direta.nDraw = NumeroDrawback();
  TdetExportCollectionItem& indireta = *item.Prod.detExport.New();
  indireta.nRE = DoAnoCorrente("0123456789");
  indireta.chNFe = "35250311222333000181550010000001231123456780";
  indireta.qExport = Currency(2);
  nfe.Total.ICMSTot.vBC = Currency(0);
  nfe.Total.ICMSTot.vICMS = Currency(0);
  nfe.exporta.UFSaidaPais = "SP";
  nfe.exporta.xLocExporta = "PORTO DE SANTOS";
  nfe.exporta.xLocDespacho = "RECINTO ALFANDEGADO";
}

// Specific products: a new vehicle, a medicine exempt from its ANVISA code with its batch,
// and an item of two firearms.
void VeiculoMedicamentoEArma(TNFe& nfe) {
  TveicProd& v = nfe.Det[0]->Prod.veicProd;
  nfe.Det[0]->Prod.xProd = "AUTOMOVEL 1.6";
  nfe.Det[0]->Prod.NCM = "87032310";
  v.tpOP = TqzdTipoOperacao::toVendaConcessionaria;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.pot = "110";
  v.Cilin = "150";  // a motorcycle: the layout takes 1 to 4 characters
  v.pesoL = "1050";
  v.pesoB = "1150";
  v.nSerie = "123456";
  v.tpComb = "16";
  v.nMotor = "CFZ123456";
  v.CMT = "1.5";  // the layout takes 1 to 9 characters
  v.dist = "2470";
  v.anoMod = 2025;
  v.anoFab = 2024;
  v.tpPint = "S";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = TqzdCondicaoVeiculo::cvAcabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "16";
  v.lota = 5;
  v.tpRest = 0;

  TDetCollectionItem& remedio = NovoItem(nfe);
  remedio.Prod.veicProd = TveicProd();
  remedio.Prod.xProd = "DIPIRONA 500MG";
  remedio.Prod.NCM = "30049099";
  TRastroCollectionItem& lote = *remedio.Prod.rastro.New();
  lote.nLote = "L2025A";
  lote.qLote = Currency(2);
  lote.dFab = rtl::EncodeDate(2025, 1, 10);
  lote.dVal = rtl::EncodeDate(2027, 1, 10);
  TMedCollectionItem& med = *remedio.Prod.med.New();
  med.cProdANVISA = "ISENTO";
  med.xMotivoIsencao = "PRODUTO DISPENSADO DE REGISTRO";
  med.vPMC = Currency(15.9);

  TDetCollectionItem& armas = NovoItem(nfe);
  armas.Prod.veicProd = TveicProd();
  armas.Prod.xProd = "PISTOLA 9MM";
  armas.Prod.NCM = "93020000";
  for (const char* serie : {"S0001", "S0002"}) {
    TArmaCollectionItem& arma = *armas.Prod.arma.New();
    arma.tpArma = TqzdTipoArma::taUsoRestrito;
    arma.nSerie = serie;
    arma.nCano = std::string("C") + serie;
    arma.descr = "PISTOLA SEMIAUTOMATICA CALIBRE 9MM";
  }
}

// The same sale in layout 3.10: the payment term in ide, no payment group in an NF-e and no
// "SEM GTIN" (the layout takes an empty code).
void NFe310(TNFe& nfe) {
  nfe.infNFe.Versao = 3.10;
  nfe.Ide.indPag = TqzdIndicadorPagamento::ipPrazo;
  nfe.Det[0]->Prod.cEAN = "";
  nfe.Det[0]->Prod.cEANTrib = "";
  // The act type stays set: the writer leaves it out of a 3.10 document, whose layout lacks it.
  nfe.Transp.veicTransp.placa = "ABC1234";                    // plates before the Mercosul form
}

// The NFC-e in layout 3.10: one pag per payment, and the QR text of its time.
void NFCe310(TNFe& nfe) {
  NFe310(nfe);
  NFCeEmDinheiro(nfe);
  nfe.Ide.indPag = TqzdIndicadorPagamento::ipVista;
  nfe.pag.Items(0)->vPag = Currency(12);
  TpagCollectionItem& cartao = *nfe.pag.New();
  cartao.tPag = TqzdFormaPagamento::fpCartaoDebito;
  cartao.vPag = Currency(8);
  cartao.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
  nfe.pag.vTroco = Currency(0);
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=";  // completed after the key
}

// A 4.00 NFC-e carrying the QR text of the older form, with its parameters joined by "&".
void NFCeQRCodeAntigo(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=";
}

constexpr const char* kPL010 = "PL_010_V1.30_full";

struct Caso {
  const char* nome;
  std::function<void(TNFe&)> preparar;
  std::vector<std::string> trechos;  // texts the final document must hold
  const char* pacote = "PL_010d_NT2026.004_v1.02";
  // A schema rejection: the text the schema's message holds.
  const char* rejeicao = nullptr;
  // The alert the writer raises for it (none expected when null).
  const char* alerta = nullptr;
};

class EsquemaNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    teste::PrepararAssinaturaDeTeste(ssl);
  }

  // Writes, signs over infNFe, writes again with the signature in place, and checks the
  // alerts, the schema and the signature. Returns the final document.
  std::string Conferir(TNFe& nfe, const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    TNFeXmlWriter writer(nfe);
    writer.IdCSRT = 1;
    writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    writer.GerarXml();
    if (nfe.infNFeSupl.qrCode.ends_with("?p=")) {  // the QR text carries the key just made
      // Offline, the text also carries the day, the total and the digest of the document.
      const bool offline = nfe.Ide.tpEmis == TOrvoTipoEmissao::teOffLine;
      nfe.infNFeSupl.qrCode += nfe.infNFe.ID.substr(3) + "|2|2|" +
                               (offline ? "10|20.00|" + std::string(56, 'B') + "|" : std::string()) + "1|" +
                               std::string(40, 'A');
      writer.GerarXml();
    } else if (nfe.infNFeSupl.qrCode.ends_with("?chNFe=")) {  // the older form, its parameters joined by "&"
      nfe.infNFeSupl.qrCode += nfe.infNFe.ID.substr(3) + "&nVersao=100&tpAmb=2&dhEmi=" + std::string(50, 'a') +
                               "&vNF=20.00&vICMS=3.60&digVal=" + std::string(56, 'b') +
                               "&cIdToken=000001&cHashQRCode=" + std::string(40, 'C');
      writer.GerarXml();
    }
    std::string alertas;
    for (const auto& a : writer.ListaDeAlertas) alertas += a + "\n";
    if (caso.alerta) {
      EXPECT_NE(alertas.find(caso.alerta), std::string::npos) << caso.nome << ": " << alertas;
    } else {
      EXPECT_EQ(alertas, "") << caso.nome;
    }

    dfe::TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(writer.Document().Xml(), "NFe", "infNFe"));
    dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nfe.signature);
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();

    std::string msg;
    const char* raiz = nfe.procNFe.nProt.empty() ? "nfe_v4.00.xsd" : "procNFe_v4.00.xsd";
    if (nfe.infNFe.Versao < 4.00) raiz = nfe.procNFe.nProt.empty() ? "nfe_v3.10.xsd" : "procNFe_v3.10.xsd";
    const bool valido = ssl.Validar(xml, Esquema(caso.pacote, raiz).string(), msg);
    if (caso.rejeicao) {
      EXPECT_FALSE(valido) << caso.nome << ": the schema now accepts it";
      EXPECT_NE(msg.find(caso.rejeicao), std::string::npos) << caso.nome << ": " << msg;
    } else {
      EXPECT_TRUE(valido) << caso.nome << ": " << msg << "\n" << xml;
    }

    WriteFileBytes(dir / "nfe.xml", xml);
    const auto r = teste::VerificarAssinaturaComXmlsec(dir / "nfe.xml", "infNFe");
    EXPECT_EQ(r.status, 0) << caso.nome << "\n" << r.output;
    for (const std::string& trecho : caso.trechos) {
      EXPECT_NE(xml.find(trecho), std::string::npos) << caso.nome << ": " << trecho << "\n" << xml;
    }
    return xml;
  }

  dfe::TDFeSSL ssl;
  TempDir dir;
};

TEST_F(EsquemaNFe, FixtureMatrix) {
  const std::vector<Caso> casos = {
      {"NF-e 55 regime normal completa", [](TNFe&) {},
       {"<idCSRT>01</idCSRT><hashCSRT>", "<retTransp>", "<reboque>", "<lacres><nLacre>L001", "<dup><nDup>001",
        "<tPag>15</tPag>", "<obsFisco xCampo=\"REGIME\">", "<tpAto>08</tpAto>"}},
      {"NFC-e 65 sem destinatário em dinheiro com troco", NFCeEmDinheiro,
       {"<tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>30.00</vTroco></pag>", "<infNFeSupl>"}},
      {"um item por grupo de ICMS do regime normal", GruposDoRegimeNormal,
       {"<UFST>RJ</UFST><vICMSDeson>0.50</vICMSDeson>", "<vBCFCP>0.00</vBCFCP><pFCP>0.0000</pFCP><vFCP>0.20</vFCP>",
        "<pDif>33.3300</pDif><vICMSMono>12.00", "<ICMS61>"}},
      {"um item por CSOSN", GruposDoSimples, {"<ICMSSN101>", "<ICMSSN900>"}},
      {"reforma: tributação regular", ReformaRegular, {"<IBSCBSTot><vBCIBSCBS>20.00", "<vNFTot>20.20"}, kPL010},
      {"reforma: reduções, diferimento e estorno", ReformaReducaoEDiferimento,
       {"<indDoacao>1", "<gRed>", "<gDif>", "<gTribRegular>", "<vIBSEstCred>12345.67"}, kPL010},
      {"reforma: monofasia com os quatro grupos", ReformaMonofasia, {"<gMonoDif>", "<gMono>"}, kPL010},
      {"reforma: transferência de crédito e ajuste de competência", ReformaTransferenciaEAjuste,
       {"<gTransfCred>", "<competApur>2026-01</competApur>"}, kPL010},
      {"reforma: compra governamental", ReformaCompraGovernamental, {"<gCompraGov>", "<gTribCompraGov>"}, kPL010},
      {"reforma: crédito presumido", ReformaCreditoPresumido, {"<gCredPresOper>", "<vCredPresCondSus>0.20"}, kPL010},
      {"reforma: pagamento antecipado", ReformaPagamentoAntecipado, {"<gPagAntecipado><refNFe>"}, kPL010},
      {"reforma: crédito presumido da Zona Franca de Manaus", ReformaCreditoPresumidoZFM,
       {"<gCredPresIBSZFM><competApur>2026-01</competApur><tpCredPresIBSZFM>1</tpCredPresIBSZFM>"
        "<vCredPresIBSZFM>0.50</vCredPresIBSZFM></gCredPresIBSZFM></IBSCBS>"},
       kPL010},
      {"reforma: imposto seletivo e assinatura do aplicativo autorizado", ReformaImpostoSeletivo,
       {"</COFINS><IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>20.00</vBCIS>"
        "<pIS>5.0000</pIS><pISEspec>0.5000</pISEspec><uTrib>UN</uTrib><qTrib>2.0000</qTrib><vIS>1.00</vIS></IS>"
        "<IBSCBS>",
        "<ISTot><vIS>1.00</vIS></ISTot><IBSCBSTot>", "<infPAA><CNPJPAA>11222333000181</CNPJPAA>"},
       kPL010},
      {"combustível com CIDE, encerrante e origem", ItemDeCombustivel,
       {"<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><UFCons>SP</UFCons>"
        "<CIDE><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>0.20</vCIDE></CIDE>"
        "<encerrante><nBico>1</nBico><nBomba>1</nBomba><nTanque>2</nTanque><vEncIni>1000.000</vEncIni>"
        "<vEncFin>1002.000</vEncFin></encerrante><pBio>14.0000</pBio>"
        "<origComb><indImport>0</indImport><cUFOrig>35</cUFOrig><pOrig>80.0000</pOrig></origComb>"
        "<origComb><indImport>1</indImport><cUFOrig>33</cUFOrig><pOrig>20.0000</pOrig></origComb></comb>"}},
      {"devolução com toda espécie de referência, em contingência SVC-AN", DevolucaoEmContingencia,
       {"<tpEmis>6</tpEmis>", "<dhCont>", "<refNF>", "<refNFP>", "<refCTe>", "<refECF>"}},
      {"venda interestadual a consumidor final", InterestadualConsumidorFinal,
       {"<ICMSUFDest>", "<vICMSUFDest>1.60</vICMSUFDest>"}},
      {"NFC-e a CPF com cartão e PIX", NFCeCPFCartaoEPix, {"<card><tpIntegra>1</tpIntegra>", "<tPag>17</tPag>"}},
      {"NFC-e em contingência offline", NFCeOffline, {"<tpEmis>9</tpEmis>"}},
      {"reforma: CST 550 numa NF-e", ReformaCST550NFe, {"<CST>550</CST><cClassTrib>550001</cClassTrib><gIBSCBS>"},
       kPL010},
      {"reforma: nota de crédito", ReformaNotaDeCredito, {"<finNFe>5</finNFe>", "<tpNFCredito>"}, kPL010},
      {"reforma: nota de débito", ReformaNotaDeDebito, {"<finNFe>6</finNFe>", "<tpNFDebito>"}, kPL010},
      {"reforma: NFC-e com IBS/CBS e CST 550", ReformaNFCe, {"<CST>550</CST><cClassTrib>550001</cClassTrib></IBSCBS>"},
       kPL010},
      {"item de serviço com IPI e ISSQN", ItemDeServico,
       {"<IPI><cEnq>999</cEnq><IPITrib><CST>99</CST>", "</IPI><ISSQN><vBC>20.00</vBC>",
        "<cListServ>14.01</cListServ>", "<ISSQNtot><vServ>20.00</vServ>", "<dCompet>2025-03-10</dCompet>"}},
      {"importação com declaração, adição e imposto de importação", Importacao,
       {"<idEstrangeiro>US123456</idEstrangeiro>", "<DI><nDI>2501234567</nDI>", "<vAFRMM>2.50</vAFRMM>",
        "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic>", "<II><vBC>20.00</vBC><vDespAdu>1.00</vDespAdu>"}},
      {"exportação com local de embarque e registro de exportação", Exportacao,
       {"<detExport><nDraw>", "<exportInd><nRE>", "<qExport>2.0000</qExport>",
        "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta>"}},
      {"veículo, medicamento e armas", VeiculoMedicamentoEArma,
       {"<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi>", "<cilin>150</cilin>",
        "<rastro><nLote>L2025A</nLote>", "<med><cProdANVISA>ISENTO</cProdANVISA><xMotivoIsencao>",
        "<vPMC>15.90</vPMC></med>", "<arma><tpArma>1</tpArma><nSerie>S0002</nSerie>"}},
      {"NF-e 3.10", NFe310, {"versao=\"3.10\"", "<indPag>1</indPag>", "<cEAN></cEAN>"}, kPL010},
      {"NFC-e 3.10 com dois pagamentos", NFCe310,
       {"</transp><pag><tPag>01</tPag><vPag>12.00</vPag></pag><pag><tPag>04</tPag>",
        "<qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe="}, kPL010},
      {"NFC-e com o QR-Code na forma antiga", NFCeQRCodeAntigo,
       {"<qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=",
        "&nVersao=100&tpAmb=2&dhEmi=", "]]></qrCode><urlChave>"}},
      // Documents first made for the reader's round trip: each is also valid, signed, read and
      // written again to the same bytes.
      {"nomes a escapar e converter, GTIN e valores de várias casas",
       [](TNFe& n) {
         n.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 6, 11, 0, 0, 0);
         n.Emit.xNome = "EMPRESA & FILHOS AÇÕES Łódź";
         n.Emit.xFant = "LOJA";
         n.Dest.Email = "cliente@example.com";
         TProd& prod = n.Det[0]->Prod;
         prod.cEAN = "SEM GTIN";
         prod.cEANTrib = "SEM GTIN";
         prod.vUnCom = 10.125;
         prod.vProd = Currency(20.25);
         prod.vUnTrib = 10.125;
         TImposto& imposto = n.Det[0]->Imposto;
         imposto.vTotTrib = Currency(3.5);
         imposto.ICMS.vBC = Currency(20.25);
         imposto.ICMS.vICMS = Currency(3.65);
         imposto.PIS.vBC = Currency(20.25);
         imposto.COFINS.vBC = Currency(20.25);
         imposto.COFINS.vCOFINS = Currency(1.54);
       },
       {"<xNome>EMPRESA &amp; FILHOS", "<vUnCom>10.1250000000</vUnCom>"}},
      {"referências e locais",
       [](TNFe& n) {
         TNFrefCollectionItem& a = *n.Ide.NFref.New();
         a.refNFe = "35250311222333000181550010000001231123456780";
         TNFrefCollectionItem& b = *n.Ide.NFref.New();
         b.RefNF.cUF = 35;
         b.RefNF.AAMM = "2401";
         b.RefNF.CNPJ = "11222333000181";
         b.RefNF.modelo = 1;
         b.RefNF.serie = 1;
         b.RefNF.nNF = 10;
         TNFrefCollectionItem& c = *n.Ide.NFref.New();
         c.RefNFP.cUF = 35;
         c.RefNFP.AAMM = "2402";
         c.RefNFP.CNPJCPF = "12345678909";
         c.RefNFP.IE = "ISENTO";
         c.RefNFP.modelo = "4";
         c.RefNFP.serie = 0;
         c.RefNFP.nNF = 9;
         TNFrefCollectionItem& d = *n.Ide.NFref.New();
         d.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
         d.RefECF.nECF = "001";
         d.RefECF.nCOO = "000123";
         n.Entrega.CNPJCPF = "11222333000181";
         n.Entrega.xNome = "DEPÓSITO";
         n.Entrega.xLgr = "RUA DA ENTREGA";
         n.Entrega.nro = "1";
         n.Entrega.xBairro = "CENTRO";
         n.Entrega.cMun = 3550308;
         n.Entrega.xMun = "SAO PAULO";
         n.Entrega.UF = "SP";
         n.Retirada = TRetirada();
         static_cast<TLocal&>(n.Retirada) = static_cast<const TLocal&>(n.Entrega);
         n.autXML.New()->CNPJCPF = "12345678909";
         n.autXML.New()->CNPJCPF = "11222333000181";
       }, {}},
      {"detalhes do produto",
       [](TNFe& n) {
         TDetCollectionItem& d = *n.Det[0];
         TProd& p = d.Prod;
         p.CEST = "2803800";
         p.indEscala = TqzdIndEscala::ieRelevante;
         p.CNPJFab = "11222333000181";
         p.cBenef = "SP123456";
         p.NVE.New()->NVE = "AA0001";
         p.xPed = "PED1";
         p.nItemPed = "0001";
         p.vFrete = Currency(1.1);
         p.vDesc = Currency(0.5);
         TRastroCollectionItem& lote = *p.rastro.New();
         lote.nLote = "L1";
         lote.qLote = Currency(1);
         lote.dFab = rtl::EncodeDate(2024, 1, 1);
         lote.dVal = rtl::EncodeDate(2025, 1, 1);
         TDICollectionItem& di = *p.DI.New();
         di.nDi = "2401234567";
         di.dDi = rtl::EncodeDate(2024, 4, 1);
         di.xLocDesemb = "SANTOS";
         di.UFDesemb = "SP";
         di.dDesemb = rtl::EncodeDate(2024, 4, 2);
         di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
         di.vAFRMM = Currency(12.34);
         di.cExportador = "EXP1";
         TAdiCollectionItem& adi = *di.adi.New();
         adi.nAdicao = 1;
         adi.nSeqAdi = 1;
         adi.cFabricante = "FAB";
         TdetExportCollectionItem& exp = *p.detExport.New();
         exp.nDraw = NumeroDrawback();
         exp.nRE = DoAnoCorrente("0123456789");
         exp.chNFe = "35250311222333000181550010000001231123456780";
         exp.qExport = Currency(2);
         d.pDevol = Currency(50);
         d.vIPIDevol = Currency(1.5);
         d.infAdProd = "LINHA 1";
         d.obsCont.xCampo = "CAMPO";
         d.obsCont.xTexto = "TEXTO";
       }, {}},
      {"medicamento e arma",
       [](TNFe& n) {
         TArmaCollectionItem& arma = *NovoItem(n).Prod.arma.New();  // an item of its own
         TMedCollectionItem& med = *n.Det[0]->Prod.med.New();
         med.cProdANVISA = "1234567890123";
         med.vPMC = Currency(10);
         arma.tpArma = TqzdTipoArma::taUsoRestrito;
         arma.nSerie = "S1";
         arma.nCano = "C1";
         arma.descr = "PISTOLA";
       }, {}},
      {"veículo",
       [](TNFe& n) {
         TveicProd& v = n.Det[0]->Prod.veicProd;
         v.tpOP = TqzdTipoOperacao::toVendaConcessionaria;
         v.chassi = "9BWZZZ377VT004251";
         v.cCor = "1";
         v.xCor = "BRANCO";
         v.pot = "100";
         v.Cilin = "1600";
         v.pesoL = "1000";
         v.pesoB = "1100";
         v.nSerie = "123";
         v.tpComb = "16";
         v.nMotor = "M1";
         v.CMT = "1500";
         v.dist = "2500";
         v.anoMod = 2024;
         v.anoFab = 2024;
         v.tpPint = "S";
         v.tpVeic = 6;
         v.espVeic = 1;
         v.VIN = "N";
         v.condVeic = TqzdCondicaoVeiculo::cvAcabado;
         v.cMod = "123456";
         v.cCorDENATRAN = "16";
         v.lota = 5;
         v.tpRest = 0;
       }, {}},
      {"combustível",
       [](TNFe& n) {
         TComb& comb = n.Det[0]->Prod.comb;
         comb.cProdANP = 210203001;
         comb.descANP = "GLP";
         comb.pGLP = Currency(100);
         comb.UFcons = "SP";
         comb.encerrante.nBico = 5;
         comb.encerrante.nTanque = 1;
         comb.encerrante.vEncIni = Currency(100);
         comb.encerrante.vEncFin = Currency(150.5);
         TorigCombCollectionItem& origem = *comb.origComb.New();
         origem.cUFOrig = 35;
         origem.pOrig = Currency(100);
       }, {}},
      {"IPI, II, PIS e COFINS ST, partilha",
       [](TNFe& n) {
         TImposto& i = n.Det[0]->Imposto;
         i.IPI.cEnq = "999";
         i.IPI.CST = TqzdCstIpi::ipi50;
         i.IPI.vBC = Currency(20.25);
         i.IPI.pIPI = Currency(5);
         i.IPI.vIPI = Currency(1.01);
         i.II.vBc = Currency(10);
         i.II.vDespAdu = Currency(1);
         i.II.vII = Currency(2);
         i.II.vIOF = Currency(0.5);
         i.PISST.vBc = Currency(10);
         i.PISST.pPis = Currency(1.65);
         i.PISST.vPIS = Currency(0.17);
         i.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
         i.COFINSST.vBC = Currency(10);
         i.COFINSST.pCOFINS = Currency(7.6);
         i.COFINSST.vCOFINS = Currency(0.76);
         i.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTNaoCompoe;
         i.ICMSUFDest.vBCUFDest = Currency(20.25);
         i.ICMSUFDest.pICMSUFDest = Currency(18);
         i.ICMSUFDest.pICMSInter = Currency(12);
         i.ICMSUFDest.pICMSInterPart = Currency(100);
         i.ICMSUFDest.vICMSUFDest = Currency(1.22);
         TImposto& q = NovoItem(n).Imposto;
         q.PIS.CST = TCSTPis::pis03;
         q.PIS.qBCProd = Currency(2);
         q.PIS.vAliqProd = Currency(0.5);
         q.PIS.vPIS = Currency(1);
         q.COFINS.CST = TCSTCofins::cof99;
         q.COFINS.vBC = Currency(20);
         q.COFINS.pCOFINS = Currency(3);
         q.COFINS.vCOFINS = Currency(0.6);
         q.IPI.cEnq = "999";
         q.IPI.CST = TqzdCstIpi::ipi03;
       }, {}},
      {"serviço",
       [](TNFe& n) {
         TImposto& i = NovoItem(n).Imposto;
         i.ICMS = TICMS();  // a service item has no ICMS group
         i.ISSQN.vBC = Currency(100);
         i.ISSQN.vAliq = Currency(5);
         i.ISSQN.vISSQN = Currency(5);
         i.ISSQN.cMunFG = 3550308;
         i.ISSQN.cListServ = "14.01";
         i.ISSQN.vDeducao = Currency(1);
         i.ISSQN.indISS = TqzdindISS::iiExigivel;
         i.ISSQN.cServico = "1401";
         i.ISSQN.indIncentivo = TindIncentivo::iiNao;
         i.IPI.CST = TqzdCstIpi::ipi53;
       }, {}},
      {"totais, transporte, cobrança, pagamento e grupos finais",
       [](TNFe& n) {
         TTotal& t = n.Total;
         t.ICMSTot.vBC = Currency(20.25);
         t.ICMSTot.vICMS = Currency(3.65);
         t.ICMSTot.vProd = Currency(20.25);
         t.ICMSTot.vNF = Currency(20.25);
         t.ISSQNtot.vServ = Currency(100);
         t.ISSQNtot.vISS = Currency(5);
         t.ISSQNtot.dCompet = rtl::EncodeDate(2024, 5, 6);
         t.ISSQNtot.cRegTrib = TRegTribISSQN::RTISSMEEPP;
         t.retTrib.vRetPIS = Currency(1);
         t.retTrib.vIRRF = Currency(2);
         n.Transp.modFrete = TqzdModalidadeFrete::mfContaDestinatario;
         n.Transp.Transporta.CNPJCPF = "11222333000181";
         n.Transp.Transporta.xNome = "TRANSPORTADORA";
         n.Transp.Transporta.UF = "SP";
         n.Transp.retTransp.vServ = Currency(10);
         n.Transp.retTransp.CFOP = "5352";
         n.Transp.retTransp.cMunFG = 3550308;
         n.Transp.veicTransp.placa = "ABC1D23";
         n.Transp.Reboque.New()->placa = "XYZ9876";
         TVolCollectionItem& vol = *n.Transp.Vol.New();
         vol.qVol = 2;
         vol.pesoB = Currency(1.75);
         vol.Lacres.New()->nLacre = "L1";
         n.Cobr.Fat.nFat = "100";
         n.Cobr.Fat.vOrig = Currency(20.25);
         n.Cobr.Fat.vLiq = Currency(20.25);
         TDupCollectionItem& dup = *n.Cobr.Dup.New();
         dup.nDup = "001";
         dup.dVenc = rtl::EncodeDate(2024, 6, 6);
         dup.vDup = Currency(20.25);
         TpagCollectionItem& cartao = *n.pag.New();
         cartao.indPag = TqzdIndicadorPagamento::ipVista;
         cartao.tPag = TqzdFormaPagamento::fpCartaoCredito;
         cartao.vPag = Currency(20.25);
         cartao.tpIntegra = TtpIntegra::tiPagIntegrado;
         cartao.CNPJ = "11222333000181";
         cartao.tBand = TqzdBandeiraCartao::bcVisa;
         cartao.cAut = "A1";
         n.pag.vTroco = Currency(0.75);
         n.infIntermed.CNPJ = "11222333000181";
         n.infIntermed.idCadIntTran = "LOJA1";
         n.InfAdic.infCpl = "OBRIGADO";
         TobsContCollectionItem& obs = *n.InfAdic.obsCont.New();
         obs.xCampo = "PEDIDO";
         obs.xTexto = "1";
         TprocRefCollectionItem& proc = *n.InfAdic.procRef.New();
         proc.nProc = "P1";
         proc.tpAto = TtpAto::taRegimeEspecial;
         n.exporta.UFSaidaPais = "SP";
         n.exporta.xLocExporta = "SANTOS";
         n.compra.xPed = "PED1";
         n.cana.safra = "2024";
         n.cana.ref = "05/2024";
         TForDiaCollectionItem& dia = *n.cana.fordia.New();
         dia.dia = 1;
         dia.qtde = Currency(1.5);
         n.cana.qTotMes = 1.5;
         n.infRespTec.CNPJ = "11222333000181";
         n.infRespTec.xContato = "SUPORTE";
         n.infRespTec.email = "suporte@example.com";
         n.infRespTec.fone = "1133334444";
         n.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgMunicipios;
         n.Ide.gCompraGov.pRedutor = 5;
         n.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
         n.Ide.gPagAntecipado.New()->refNFe = "35250311222333000181550010000001231123456780";
       }, {}, kPL010},
      {"IBS e CBS",
       [](TNFe& n) {
         TIBSCBS& a = n.Det[0]->Imposto.IBSCBS;
         a.CST = TCSTIBSCBS::cst200;
         a.cClassTrib = "200001";
         a.gIBSCBS.vBC = 20.25;
         a.gIBSCBS.gIBSUF.pIBSUF = 0.1;
         a.gIBSCBS.gIBSUF.vIBSUF = 0.02;
         a.gIBSCBS.gIBSUF.gRed.pRedAliq = 60;
         a.gIBSCBS.gIBSUF.gRed.pAliqEfet = 0.04;
         a.gIBSCBS.gCBS.pCBS = 0.9;
         a.gIBSCBS.gCBS.vCBS = 0.18;
         a.gIBSCBS.gCBS.gDif.pDif = 10;
         a.gIBSCBS.gCBS.gDif.vDif = 0.02;
         a.gEstornoCred.vIBSEstCred = 12345.67;
         a.gCredPresOper.cCredPres = TcCredPres::cp02;
         a.gCredPresOper.vBCCredPres = 20.25;
         a.gCredPresOper.gIBSCredPres.pCredPres = 1;
         a.gCredPresOper.gIBSCredPres.vCredPres = 0.2;
         TIBSCBS& b = NovoItem(n).Imposto.IBSCBS;
         b = TIBSCBS();
         b.CST = TCSTIBSCBS::cst620;
         b.cClassTrib = "620001";
         b.gIBSCBSMono.gMonoPadrao.qBCMono = 10;
         b.gIBSCBSMono.gMonoPadrao.adRemIBS = 0.1;
         b.gIBSCBSMono.vTotIBSMonoItem = 1;
         TIBSCBS& c = NovoItem(n).Imposto.IBSCBS;
         c = TIBSCBS();
         c.CST = TCSTIBSCBS::cst811;
         c.cClassTrib = "811001";
         c.gAjusteCompet.competApur = rtl::EncodeDate(2026, 1, 1);
         c.gAjusteCompet.vIBS = 1;
         TIBSCBSTot& t = n.Total.IBSCBSTot;
         t.vBCIBSCBS = 20.25;
         t.gIBS.gIBSMunTot.vDevTrib = 0.01;
         t.gCBS.vCBS = 0.18;
         t.gMono.vIBSMono = 1;
         t.gEstornoCred.vIBSEstCred = 12345.67;
         n.Total.vNFTot = 20.45;
       }, {}, kPL010},
      {"NFC-e 3.10 com dois pagamentos",
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.Ide.modelo = 65;
         n.Ide.tpImp = TOrvoTipoImpressao::tiNFCe;
         n.Ide.indPag = TqzdIndicadorPagamento::ipVista;
         n.Det[0]->Prod.cEAN = "";  // no "SEM GTIN" and no Mercosul plates in this layout
         n.Det[0]->Prod.cEANTrib = "";
         n.Transp.veicTransp.placa = "ABC1234";
         n.pag.Clear();  // cash and a debit card, forms the 3.10 layout lists
         n.pag.New()->vPag = Currency(10);
         TpagCollectionItem& b = *n.pag.New();
         b.tPag = TqzdFormaPagamento::fpCartaoDebito;
         b.vPag = Currency(10.25);
         b.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
         b.tBand = TqzdBandeiraCartao::bcMasterCard;  // a brand the 3.10 layout lists
         n.pag.vTroco = Currency(1);  // no change before 4.00
       }, {}, kPL010},
      {"layout 3.10",
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.Transp.veicTransp.placa = "ABC1234";  // plates before the Mercosul form
         n.Det[0]->Prod.cEAN = "";                // and no "SEM GTIN" in this layout
         n.Det[0]->Prod.cEANTrib = "";
         n.Ide.indPag = TqzdIndicadorPagamento::ipPrazo;
         n.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
       }, {}, kPL010},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe nfe;
    NotaCompleta(nfe);
    caso.preparar(nfe);
    const std::string xml = Conferir(nfe, caso);
    // The valid, signed document read back and written again gives the same bytes.
    TNFe lido;
    TNFeXmlReader leitor(&lido);
    leitor.Arquivo = xml;
    ASSERT_TRUE(leitor.LerXml()) << caso.nome;
    TNFeXmlWriter writer(lido);
    writer.IdCSRT = 1;
    writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    writer.GerarXml();
    EXPECT_EQ(writer.Document().Xml(), xml) << caso.nome;
    EXPECT_EQ(lido.infNFe.ID, nfe.infNFe.ID) << caso.nome;
    EXPECT_EQ(lido.Det.Count(), nfe.Det.Count()) << caso.nome;
    ConferirAssimetrias(nfe, lido);
  }
}

// Documents the schema rejects: the writer writes what it was given and raises an alert, so
// that the rejection never passes unnoticed. A case without an alert is a rejection the writer
// does not see yet, kept here so that it stays known.
TEST_F(EsquemaNFe, SchemaRejectionsTheWriterAlerts) {
  auto umItem = [](std::function<void(TICMS&)> preparar) {
    return [preparar](TNFe& nfe) {
      TICMS& i = nfe.Det[0]->Imposto.ICMS;
      i = TICMS();
      i.vBC = Currency(20);
      i.pICMS = Currency(18);
      i.vICMS = Currency(3.6);
      i.vBCST = Currency(28);
      i.pICMSST = Currency(18);
      i.vICMSST = Currency(1.44);
      preparar(i);
    };
  };
  constexpr const char* kPacote = "PL_010d_NT2026.004_v1.02";
  const Caso casos[] = {
      {"ICMS10 com UF da partilha", umItem([](TICMS& i) {
         i.CST = TCSTIcms::cst10;
         i.UFST = "RJ";
         i.pBCOp = Currency(50);
       }),
       {"<pBCOp>50.0000</pBCOp><UFST>RJ</UFST></ICMS10>"}, kPacote, "pBCOp", "ID:N24/UFST("},
      {"ICMS90 com UF da partilha", umItem([](TICMS& i) {
         i.CST = TCSTIcms::cst90;
         i.UFST = "RJ";
       }),
       {"<UFST>RJ</UFST></ICMS90>"}, kPacote, "pBCOp", "ID:N24/UFST("},
      {"ICMSPart de CST 10 com desoneração do ST", umItem([](TICMS& i) {
         i.CST = TCSTIcms::cstPart10;
         i.UFST = "RJ";
         i.vICMSSTDeson = Currency(0.5);
         i.motDesICMSST = TqzdMotivoDesoneracaoICMS::mdiOutros;
       }),
       {"<vICMSSTDeson>0.50</vICMSSTDeson>"}, kPacote, "vICMSSTDeson", "ID:N33a/vICMSSTDeson("},
      {"contingência sem data de entrada",
       [](TNFe& nfe) {
         DevolucaoEmContingencia(nfe);
         nfe.Ide.dhCont = 0;
       },
       {}, kPacote, "dhCont", "ID:B28/dhCont(Data e Hora da entrada em contingência) - Nenhum valor informado."},
      {"ajuste de competência sem mês",
       [](TNFe& nfe) {
         ReformaTransferenciaEAjuste(nfe);
         nfe.Det[1]->Imposto.IBSCBS.gAjusteCompet.competApur = 0;
       },
       {}, kPL010, "competApur", "ID:UB112/competApur() - Nenhum valor informado."},
      {"NF-e sem pagamento", [](TNFe& nfe) { nfe.pag.Clear(); }, {"<pag></pag>"}, kPacote, "detPag",
       "ID:YA01a/detPag(Grupo Detalhamento do Pagamento) - Número de ocorrências menor que o mínimo permitido - "
       "Mínimo 1"},
      {"NFC-e sem pagamento",
       [](TNFe& nfe) {
         NFCeEmDinheiro(nfe);
         nfe.pag.Clear();
         nfe.pag.vTroco = Currency();
       },
       {"<pag></pag>"}, kPacote, "detPag",
       "ID:YA01a/detPag(Grupo Detalhamento do Pagamento) - Número de ocorrências menor que o mínimo permitido - "
       "Mínimo 1"},
      {"documento sem itens", [](TNFe& nfe) { nfe.Det.Clear(); }, {}, kPacote, "det",
       "ID:H01/det(Detalhamento de Produtos e Serviços) - Número de ocorrências menor que o mínimo permitido - "
       "Mínimo 1"},
  };
  for (const Caso& caso : casos) {
    TNFe nfe;
    NotaCompleta(nfe);
    caso.preparar(nfe);
    Conferir(nfe, caso);
  }
}

}  // namespace
}  // namespace orvo::nfe
