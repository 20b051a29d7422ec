// legacy_readers/nfe_rtxt_itens.cpp — the TXT records of an item: the item line, the product
// with its sub-groups and the item's taxes. Every record after H works on the last item of
// the document (the item list's index error stops the document when there is none), and the
// records of a repeated sub-group on its last element.
#include <string_view>
#include <unordered_map>

#include "dfe/qzd_conversao.h"
#include "legacy_readers/internal/nfe_rtxt_regras.h"
#include "legacy_readers/internal/nfe_rtxt_valores.h"

namespace orvo::legacy_readers::internal {

namespace {

using namespace orvo::nfe;

TDetCollectionItem& ItemAtual(TNFeRTXT& r) {
  TDetCollection& det = r.NFe().Det;
  return *det.Items(det.Count() - 1);
}

template <class Lista>
auto& Ultimo(Lista& lista) {
  return *lista.Items(lista.Count() - 1);
}

// ---- Item and product -------------------------------------------------------------------

// A new item, numbered by its position whatever the record's own number says.
void RegistroH(TNFeRTXT& r) {
  TDetCollection& det = r.NFe().Det;
  TDetCollectionItem& item = *det.New();
  item.Prod.nItem = det.Count();
  item.infAdProd = r.CampoStr("infAdProd");
}

void RegistroI(TNFeRTXT& r) {
  TProd& p = ItemAtual(r).Prod;
  p.cProd = r.CampoStr("cProd");
  p.cEAN = r.CampoStr("cEAN");
  p.xProd = r.CampoStr("xProd");
  p.NCM = r.CampoStr("NCM");
  p.EXTIPI = r.CampoStr("EXTIPI");
  p.CFOP = r.CampoEsp("CFOP");
  p.uCom = r.CampoStr("uCom");
  p.qCom = Moeda(r.CampoDe("qCom"));
  p.vUnCom = r.CampoDe("vUnCom");
  p.vProd = Moeda(r.CampoDe("vProd"));
  p.cEANTrib = r.CampoStr("cEANTrib");
  p.uTrib = r.CampoStr("uTrib");
  p.qTrib = Moeda(r.CampoDe("qTrib"));
  p.vUnTrib = r.CampoDe("vUnTrib");
  p.vFrete = Moeda(r.CampoDe("vFrete"));
  p.vSeg = Moeda(r.CampoDe("vSeg"));
  p.vDesc = Moeda(r.CampoDe("vDesc"));
  p.vOutro = Moeda(r.CampoDe("vOutro"));
  p.IndTot = Enumerado(TextToIndTot, r.CampoStr("indTot"));
  p.xPed = r.CampoStr("xPed");
  p.nItemPed = r.CampoStr("nItemPed");
  p.nFCI = r.CampoStr("nFCI");
  if (VersaoTXT(r) >= 400) {
    p.indEscala = Enumerado(TextToIndEscala, r.CampoStr("indEscala"));
    p.CNPJFab = r.CampoStr("CNPJFab");
    p.cBenef = r.CampoStr("cBenef");
  }
}

void RegistroI05A(TNFeRTXT& r) { ItemAtual(r).Prod.NVE.New()->NVE = r.CampoStr("NVE"); }
void RegistroI05C(TNFeRTXT& r) { ItemAtual(r).Prod.CEST = r.CampoStr("CEST"); }

void RegistroI18(TNFeRTXT& r) {
  TDICollectionItem& di = *ItemAtual(r).Prod.DI.New();
  di.nDi = r.CampoStr("nDI");
  di.dDi = r.CampoDat("dDI");
  di.xLocDesemb = r.CampoStr("xLocDesemb");
  di.UFDesemb = r.CampoStr("UFDesemb");
  di.dDesemb = r.CampoDat("dDesemb");
  di.tpViaTransp = Enumerado(TextToTpViaTransp, r.CampoStr("tpViaTransp"));
  if (VersaoTXT(r) >= 310) {
    di.vAFRMM = Moeda(r.CampoDe("vAFRMM"));
    di.tpIntermedio = Enumerado(TextToTpIntermedio, r.CampoStr("tpIntermedio"));
    di.CNPJ = r.CampoStr("CNPJ");
    di.UFTerceiro = r.CampoStr("UFTerceiro");
  }
  di.cExportador = r.CampoStr("cExportador");
}

// An addition of the item's last import declaration.
void RegistroI25(TNFeRTXT& r) {
  TAdiCollectionItem& adi = *Ultimo(ItemAtual(r).Prod.DI).adi.New();
  adi.nAdicao = r.CampoInt("nAdicao");
  adi.nSeqAdi = r.CampoInt("nSeqAdic");
  adi.cFabricante = r.CampoStr("cFabricante");
  adi.vDescDI = Moeda(r.CampoDe("vDescDI"));
  adi.nDraw = r.CampoStr("nDraw");
}

void RegistroI50(TNFeRTXT& r) { ItemAtual(r).Prod.detExport.New()->nDraw = r.CampoStr("nDraw"); }

// Completes the export detail its I50 opened.
void RegistroI52(TNFeRTXT& r) {
  TdetExportCollectionItem& e = Ultimo(ItemAtual(r).Prod.detExport);
  e.nRE = r.CampoStr("nRE");
  e.chNFe = r.CampoStr("chNFe");
  e.qExport = Moeda(r.CampoDe("qExport"));
}

void RegistroI80(TNFeRTXT& r) {
  TRastroCollectionItem& l = *ItemAtual(r).Prod.rastro.New();
  l.nLote = r.CampoStr("nLote");
  l.qLote = Moeda(r.CampoDe("qLote"));
  l.dFab = r.CampoDat("dFab");
  l.dVal = r.CampoDat("dVal");
  l.cAgreg = r.CampoStr("cAgreg");
}

void RegistroVeiculo(TNFeRTXT& r) {
  TveicProd& v = ItemAtual(r).Prod.veicProd;
  v.tpOP = Enumerado(TextToTpOP, r.CampoStr("tpOp"));
  v.chassi = r.CampoStr("chassi");
  v.cCor = r.CampoStr("cCor");
  v.xCor = r.CampoStr("xCor");
  v.pot = r.CampoStr("pot");
  v.Cilin = r.CampoStr("Cilin");
  v.pesoL = r.CampoStr("pesoL");
  v.pesoB = r.CampoStr("pesoB");
  v.nSerie = r.CampoStr("nSerie");
  v.tpComb = r.CampoStr("tpComb");
  v.nMotor = r.CampoStr("nMotor");
  v.CMT = r.CampoStr("CMT");
  v.dist = r.CampoStr("dist");
  v.anoMod = r.CampoInt("anoMod");
  v.anoFab = r.CampoInt("anoFab");
  v.tpPint = r.CampoStr("tpPint");
  v.tpVeic = r.CampoInt("tpVeic");
  v.espVeic = r.CampoInt("espVeic");
  v.VIN = r.CampoStr("VIN");
  v.condVeic = Enumerado(TextToCondVeic, r.CampoStr("condVeic"));
  v.cMod = r.CampoStr("cMod");
  v.cCorDENATRAN = r.CampoStr("cCorDENATRAN");
  v.lota = r.CampoInt("lota");
  v.tpRest = r.CampoInt("tpRest");
}

// A medicine: its ANVISA code in 4.00, its batch before.
void RegistroK(TNFeRTXT& r) {
  TMedCollectionItem& m = *ItemAtual(r).Prod.med.New();
  if (VersaoTXT(r) >= 400) {
    m.cProdANVISA = r.CampoStr("cProdANVISA");
    m.xMotivoIsencao = r.CampoStr("xMotivoIsencao");
  } else {
    m.nLote = r.CampoStr("nLote");
    m.qLote = Moeda(r.CampoDe("qLote"));
    m.dFab = r.CampoDat("dFab");
    m.dVal = r.CampoDat("dVal");
  }
  m.vPMC = Moeda(r.CampoDe("vPMC"));
}

// A firearm. Its serial and barrel numbers are texts ("AB-00123"), kept as written.
void RegistroL(TNFeRTXT& r) {
  TArmaCollectionItem& a = *ItemAtual(r).Prod.arma.New();
  a.tpArma = Enumerado(TextToTpArma, r.CampoStr("tpArma"));
  a.nSerie = r.CampoStr("nSerie");
  a.nCano = r.CampoStr("nCano");
  a.descr = r.CampoStr("descr");
}

// ---- Fuel -------------------------------------------------------------------------------

void RegistroCombustivel(TNFeRTXT& r) {
  TComb& c = ItemAtual(r).Prod.comb;
  c.cProdANP = r.CampoInt("cProdANP");
  if (VersaoTXT(r) >= 400) {
    c.descANP = r.CampoStr("descANP");
    c.pGLP = Moeda(r.CampoDe("pGLP"));
    c.pGNn = Moeda(r.CampoDe("pGNn"));
    c.pGNi = Moeda(r.CampoDe("pGNi"));
    c.vPart = Moeda(r.CampoDe("vPart"));
  } else {
    c.pMixGN = Moeda(r.CampoDe("pMixGN"));
  }
  c.CODIF = r.CampoEsp("CODIF");
  c.qTemp = Moeda(r.CampoDe("qTemp"));
  c.UFcons = r.CampoStr("UFCons");
}

void RegistroCIDE(TNFeRTXT& r) {
  TCIDE& c = ItemAtual(r).Prod.comb.CIDE;
  c.qBCProd = Moeda(r.CampoDe("qBCProd"));
  c.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
  c.vCIDE = Moeda(r.CampoDe("vCIDE"));
}

void RegistroEncerrante(TNFeRTXT& r) {
  Tencerrante& e = ItemAtual(r).Prod.comb.encerrante;
  e.nBico = r.CampoInt("nBico");
  e.nBomba = r.CampoInt("nBomba");
  e.nTanque = r.CampoInt("nTanque");
  e.vEncIni = Moeda(r.CampoDe("vEncIni"));
  e.vEncFin = Moeda(r.CampoDe("vEncFin"));
}

void RegistroLB(TNFeRTXT& r) { ItemAtual(r).Prod.nRECOPI = r.CampoStr("nRECOPI"); }

void RegistroL109(TNFeRTXT& r) {
  TICMSComb& c = ItemAtual(r).Prod.comb.ICMS;
  c.vBCICMS = Moeda(r.CampoDe("vBCICMS"));
  c.vICMS = Moeda(r.CampoDe("vICMS"));
  c.vBCICMSST = Moeda(r.CampoDe("vBCICMSST"));
  c.vICMSST = Moeda(r.CampoDe("vICMSST"));
}

void RegistroL114(TNFeRTXT& r) {
  TICMSInter& c = ItemAtual(r).Prod.comb.ICMSInter;
  c.vBCICMSSTDest = Moeda(r.CampoDe("vBCICMSSTDest"));
  c.vICMSSTDest = Moeda(r.CampoDe("vICMSSTDest"));
}

void RegistroL117(TNFeRTXT& r) {
  TICMSCons& c = ItemAtual(r).Prod.comb.ICMSCons;
  c.vBCICMSSTCons = Moeda(r.CampoDe("vBCICMSSTCons"));
  c.vICMSSTCons = Moeda(r.CampoDe("vICMSSTCons"));
  c.UFcons = r.CampoStr("UFcons");
}

// ---- ICMS -------------------------------------------------------------------------------

// Every ICMS record rewrites the whole group: the fields its definition lacks become 0, empty
// or the fallback of their code table, so a later ICMS record of the item replaces an earlier.
void RegistroICMS(TNFeRTXT& r) {
  TICMS& i = ItemAtual(r).Imposto.ICMS;
  const std::string id = r.ID();
  i.orig = Enumerado(dfe::CodigoParaOrigemMercadoria, r.CampoStr("orig"));
  i.CST = Enumerado(dfe::CodigoParaCSTIcms, r.CampoStr("CST"));
  if (id == "N10A") {  // the share between states of origin and destination
    if (i.CST == TCSTIcms::cst10) i.CST = TCSTIcms::cstPart10;
    if (i.CST == TCSTIcms::cst90) i.CST = TCSTIcms::cstPart90;
  } else if (id == "N10B") {  // the ST passed on to the destination state
    if (i.CST == TCSTIcms::cst41) i.CST = TCSTIcms::cstRep41;
    if (i.CST == TCSTIcms::cst60) i.CST = TCSTIcms::cstRep60;
  }
  i.CSOSN = Enumerado(dfe::CodigoParaCSOSNIcms, r.CampoStr("CSOSN"));
  i.modBC = Enumerado(TextToModBC, r.CampoStr("modBC"));
  i.pRedBC = Moeda(r.CampoDe("pRedBC"));
  i.vBC = Moeda(r.CampoDe("vBC"));
  i.pICMS = Moeda(r.CampoDe("pICMS"));
  i.vICMSOp = Moeda(r.CampoDe("vICMSOp"));
  i.pDif = Moeda(r.CampoDe("pDif"));
  i.vICMSDif = Moeda(r.CampoDe("vICMSDif"));
  i.vICMS = Moeda(r.CampoDe("vICMS"));
  i.modBCST = Enumerado(TextToModBCST, r.CampoStr("modBCST"));
  i.pMVAST = Moeda(r.CampoDe("pMVAST"));
  i.pRedBCST = Moeda(r.CampoDe("pRedBCST"));
  i.vBCST = Moeda(r.CampoDe("vBCST"));
  i.pICMSST = Moeda(r.CampoDe("pICMSST"));
  i.vICMSST = Moeda(r.CampoDe("vICMSST"));
  i.UFST = r.CampoStr("UFST");
  i.pBCOp = Moeda(r.CampoDe("pBCOp"));
  i.vBCSTRet = Moeda(r.CampoDe("vBCSTRet"));
  i.vICMSSTRet = Moeda(r.CampoDe("vICMSSTRet"));
  i.motDesICMS = Enumerado(TextToMotDesICMS, r.CampoStr("motDesICMS"));
  i.pCredSN = Moeda(r.CampoDe("pCredSN"));
  i.vCredICMSSN = Moeda(r.CampoDe("vCredICMSSN"));
  i.vBCSTDest = Moeda(r.CampoDe("vBCSTDest"));
  i.vICMSDeson = Moeda(r.CampoDe("vICMSDeson"));
  if (VersaoTXT(r) < 400) return;
  i.pFCP = Moeda(r.CampoDe("pFCP"));
  i.vFCP = Moeda(r.CampoDe("vFCP"));
  i.vBCFCP = Moeda(r.CampoDe("vBCFCP"));
  i.vBCFCPST = Moeda(r.CampoDe("vBCFCPST"));
  i.pFCPST = Moeda(r.CampoDe("pFCPST"));
  i.vFCPST = Moeda(r.CampoDe("vFCPST"));
  i.pST = Moeda(r.CampoDe("pST"));
  i.vICMSSubstituto = Moeda(r.CampoDe("vICMSSubstituto"));
  i.vBCFCPSTRet = Moeda(r.CampoDe("vBCFCPSTRet"));
  i.pFCPSTRet = Moeda(r.CampoDe("pFCPSTRet"));
  i.vFCPSTRet = Moeda(r.CampoDe("vFCPSTRet"));
  i.pRedBCEfet = Moeda(r.CampoDe("pRedBCEfet"));
  i.vBCEfet = Moeda(r.CampoDe("vBCEfet"));
  i.pICMSEfet = Moeda(r.CampoDe("pICMSEfet"));
  i.vICMSEfet = Moeda(r.CampoDe("vICMSEfet"));
}

// ---- Other taxes ------------------------------------------------------------------------

void RegistroM(TNFeRTXT& r) { ItemAtual(r).Imposto.vTotTrib = Moeda(r.CampoDe("vTotTrib")); }

void RegistroNA(TNFeRTXT& r) {
  TICMSUFDest& d = ItemAtual(r).Imposto.ICMSUFDest;
  d.vBCUFDest = Moeda(r.CampoDe("vBCUFDest"));
  if (VersaoTXT(r) >= 400) d.vBCFCPUFDest = Moeda(r.CampoDe("vBCFCPUFDest"));
  d.pFCPUFDest = Moeda(r.CampoDe("pFCPUFDest"));
  d.vFCPUFDest = Moeda(r.CampoDe("vFCPUFDest"));
  d.pICMSUFDest = Moeda(r.CampoDe("pICMSUFDest"));
  d.pICMSInter = Moeda(r.CampoDe("pICMSInter"));
  d.pICMSInterPart = Moeda(r.CampoDe("pICMSInterPart"));
  d.vICMSUFDest = Moeda(r.CampoDe("vICMSUFDest"));
  d.vICMSUFRemet = Moeda(r.CampoDe("vICMSUFRemet"));
}

void RegistroO(TNFeRTXT& r) {
  TIPI& ipi = ItemAtual(r).Imposto.IPI;
  if (VersaoTXT(r) < 400) ipi.clEnq = r.CampoStr("clEnq");
  ipi.CNPJProd = r.CampoStr("CNPJProd");
  ipi.cSelo = r.CampoStr("cSelo");
  ipi.qSelo = r.CampoInt("qSelo");
  ipi.cEnq = r.CampoStr("cEnq");
}

void RegistroO07(TNFeRTXT& r) {
  TIPI& ipi = ItemAtual(r).Imposto.IPI;
  ipi.CST = Enumerado(TextToCSTIPI, r.CampoStr("CST"));
  ipi.vIPI = Moeda(r.CampoDe("vIPI"));
}

void RegistroO08(TNFeRTXT& r) { ItemAtual(r).Imposto.IPI.CST = Enumerado(TextToCSTIPI, r.CampoStr("CST")); }

// The IPI of a rate or of a unit amount; an empty value keeps the one of O07.
void GuardarVIPI(TNFeRTXT& r, TIPI& ipi) {
  const Currency vIPI = Moeda(r.CampoDe("vIPI"));
  if (vIPI != Currency()) ipi.vIPI = vIPI;
}

void RegistroO10(TNFeRTXT& r) {
  TIPI& ipi = ItemAtual(r).Imposto.IPI;
  ipi.vBC = Moeda(r.CampoDe("vBC"));
  ipi.pIPI = Moeda(r.CampoDe("pIPI"));
  GuardarVIPI(r, ipi);
}

void RegistroO11(TNFeRTXT& r) {
  TIPI& ipi = ItemAtual(r).Imposto.IPI;
  ipi.qUnid = Moeda(r.CampoDe("qUnid"));
  ipi.vUnid = Moeda(r.CampoDe("vUnid"));
  GuardarVIPI(r, ipi);
}

void RegistroP(TNFeRTXT& r) {
  TII& ii = ItemAtual(r).Imposto.II;
  ii.vBc = Moeda(r.CampoDe("vBC"));
  ii.vDespAdu = Moeda(r.CampoDe("vDespAdu"));
  ii.vII = Moeda(r.CampoDe("vII"));
  ii.vIOF = Moeda(r.CampoDe("vIOF"));
}

void RegistroQ02(TNFeRTXT& r) {
  TPIS& pis = ItemAtual(r).Imposto.PIS;
  pis.CST = Enumerado(dfe::CodigoParaCSTPis, r.CampoStr("CST"));
  pis.vBC = Moeda(r.CampoDe("vBC"));
  pis.pPIS = Moeda(r.CampoDe("pPIS"));
  pis.vPIS = Moeda(r.CampoDe("vPIS"));
}

void RegistroQ03(TNFeRTXT& r) {
  TPIS& pis = ItemAtual(r).Imposto.PIS;
  pis.CST = Enumerado(dfe::CodigoParaCSTPis, r.CampoStr("CST"));
  pis.qBCProd = Moeda(r.CampoDe("qBCProd"));
  pis.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
  pis.vPIS = Moeda(r.CampoDe("vPIS"));
}

void RegistroQ04(TNFeRTXT& r) { ItemAtual(r).Imposto.PIS.CST = Enumerado(dfe::CodigoParaCSTPis, r.CampoStr("CST")); }

void RegistroQ05(TNFeRTXT& r) {
  TPIS& pis = ItemAtual(r).Imposto.PIS;
  pis.CST = Enumerado(dfe::CodigoParaCSTPis, r.CampoStr("CST"));
  pis.vPIS = Moeda(r.CampoDe("vPIS"));
}

// Before 3.10 the amount stays the one of Q05.
void RegistroQ07(TNFeRTXT& r) {
  TPIS& pis = ItemAtual(r).Imposto.PIS;
  pis.vBC = Moeda(r.CampoDe("vBC"));
  pis.pPIS = Moeda(r.CampoDe("pPIS"));
  if (VersaoTXT(r) >= 310) pis.vPIS = Moeda(r.CampoDe("vPIS"));
}

void RegistroQ10(TNFeRTXT& r) {
  TPIS& pis = ItemAtual(r).Imposto.PIS;
  pis.qBCProd = Moeda(r.CampoDe("qBCProd"));
  pis.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
}

void RegistroR(TNFeRTXT& r) { ItemAtual(r).Imposto.PISST.vPIS = Moeda(r.CampoDe("vPIS")); }

void RegistroR02(TNFeRTXT& r) {
  TPISST& st = ItemAtual(r).Imposto.PISST;
  st.vBc = Moeda(r.CampoDe("vBC"));
  st.pPis = Moeda(r.CampoDe("pPIS"));
}

void RegistroR04(TNFeRTXT& r) {
  TPISST& st = ItemAtual(r).Imposto.PISST;
  st.qBCProd = Moeda(r.CampoDe("qBCProd"));
  st.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
}

void RegistroS02(TNFeRTXT& r) {
  TCOFINS& c = ItemAtual(r).Imposto.COFINS;
  c.CST = Enumerado(dfe::CodigoParaCSTCofins, r.CampoStr("CST"));
  c.vBC = Moeda(r.CampoDe("vBC"));
  c.pCOFINS = Moeda(r.CampoDe("pCOFINS"));
  c.vCOFINS = Moeda(r.CampoDe("vCOFINS"));
}

void RegistroS03(TNFeRTXT& r) {
  TCOFINS& c = ItemAtual(r).Imposto.COFINS;
  c.CST = Enumerado(dfe::CodigoParaCSTCofins, r.CampoStr("CST"));
  c.vBC = Moeda(r.CampoDe("vBC"));
  c.qBCProd = Moeda(r.CampoDe("qBCProd"));
  c.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
  c.vCOFINS = Moeda(r.CampoDe("vCOFINS"));
}

void RegistroS04(TNFeRTXT& r) {
  ItemAtual(r).Imposto.COFINS.CST = Enumerado(dfe::CodigoParaCSTCofins, r.CampoStr("CST"));
}

void RegistroS05(TNFeRTXT& r) {
  TCOFINS& c = ItemAtual(r).Imposto.COFINS;
  c.CST = Enumerado(dfe::CodigoParaCSTCofins, r.CampoStr("CST"));
  c.vCOFINS = Moeda(r.CampoDe("vCOFINS"));
}

void RegistroS07(TNFeRTXT& r) {
  TCOFINS& c = ItemAtual(r).Imposto.COFINS;
  c.vBC = Moeda(r.CampoDe("vBC"));
  c.pCOFINS = Moeda(r.CampoDe("pCOFINS"));
}

void RegistroS09(TNFeRTXT& r) {
  TCOFINS& c = ItemAtual(r).Imposto.COFINS;
  c.qBCProd = Moeda(r.CampoDe("qBCProd"));
  c.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
}

void RegistroT(TNFeRTXT& r) { ItemAtual(r).Imposto.COFINSST.vCOFINS = Moeda(r.CampoDe("vCOFINS")); }

void RegistroT02(TNFeRTXT& r) {
  TCOFINSST& st = ItemAtual(r).Imposto.COFINSST;
  st.vBC = Moeda(r.CampoDe("vBC"));
  st.pCOFINS = Moeda(r.CampoDe("pCOFINS"));
}

void RegistroT04(TNFeRTXT& r) {
  TCOFINSST& st = ItemAtual(r).Imposto.COFINSST;
  st.qBCProd = Moeda(r.CampoDe("qBCProd"));
  st.vAliqProd = Moeda(r.CampoDe("vAliqProd"));
}

void RegistroU(TNFeRTXT& r) {
  TISSQN& iss = ItemAtual(r).Imposto.ISSQN;
  iss.vBC = Moeda(r.CampoDe("vBC"));
  iss.vAliq = Moeda(r.CampoDe("vAliq"));
  iss.vISSQN = Moeda(r.CampoDe("vISSQN"));
  iss.cMunFG = r.CampoInt("cMunFG");
  iss.cListServ = r.CampoStr("cListServ");
  iss.vDeducao = Moeda(r.CampoDe("vDeducao"));
  iss.vOutro = Moeda(r.CampoDe("vOutro"));
  iss.vDescIncond = Moeda(r.CampoDe("vDescIncond"));
  iss.vDescCond = Moeda(r.CampoDe("vDescCond"));
  iss.vISSRet = Moeda(r.CampoDe("vISSRet"));
  iss.indISS = Enumerado(TextToIndISS, r.CampoStr("indISS"));
  iss.cServico = r.CampoStr("cServico");
  iss.cMun = r.CampoInt("cMun");
  iss.cPais = r.CampoInt("cPais");
  iss.nProcesso = r.CampoStr("nProcesso");
  iss.indIncentivo = Enumerado(dfe::CodigoParaIndIncentivo, r.CampoStr("indIncentivo"));
  iss.cSitTrib = Enumerado(TextToCSitTribISSQN, r.CampoStr("cSitTrib"));
}

void RegistroUA(TNFeRTXT& r) { ItemAtual(r).pDevol = Moeda(r.CampoDe("pDevol")); }
void RegistroUA3(TNFeRTXT& r) { ItemAtual(r).vIPIDevol = Moeda(r.CampoDe("vIPIDevol")); }

const std::unordered_map<std::string_view, RegraTXT>& Regras() {
  static const std::unordered_map<std::string_view, RegraTXT> regras = {
      {"H", RegistroH}, {"I", RegistroI}, {"I05A", RegistroI05A}, {"I05C", RegistroI05C},
      {"I18", RegistroI18}, {"I25", RegistroI25}, {"I50", RegistroI50}, {"I52", RegistroI52}, {"I80", RegistroI80},
      {"J", RegistroVeiculo}, {"JA", RegistroVeiculo}, {"K", RegistroK}, {"L", RegistroL},
      {"L01", RegistroCombustivel}, {"LA", RegistroCombustivel},
      {"L105", RegistroCIDE}, {"LA07", RegistroCIDE},
      {"LA11", RegistroEncerrante}, {"LA1", RegistroEncerrante},
      {"LB", RegistroLB}, {"L109", RegistroL109}, {"L114", RegistroL114}, {"L117", RegistroL117},
      {"N02", RegistroICMS}, {"N03", RegistroICMS}, {"N04", RegistroICMS}, {"N05", RegistroICMS},
      {"N06", RegistroICMS}, {"N07", RegistroICMS}, {"N08", RegistroICMS}, {"N09", RegistroICMS},
      {"N10", RegistroICMS}, {"N10A", RegistroICMS}, {"N10B", RegistroICMS}, {"N10C", RegistroICMS},
      {"N10D", RegistroICMS}, {"N10E", RegistroICMS}, {"N10F", RegistroICMS}, {"N10G", RegistroICMS},
      {"N10H", RegistroICMS},
      {"M", RegistroM}, {"NA", RegistroNA},
      {"O", RegistroO}, {"O07", RegistroO07}, {"O08", RegistroO08}, {"O10", RegistroO10}, {"O11", RegistroO11},
      {"P", RegistroP},
      {"Q02", RegistroQ02}, {"Q03", RegistroQ03}, {"Q04", RegistroQ04}, {"Q05", RegistroQ05},
      {"Q07", RegistroQ07}, {"Q10", RegistroQ10},
      {"R", RegistroR}, {"R02", RegistroR02}, {"R04", RegistroR04},
      {"S02", RegistroS02}, {"S03", RegistroS03}, {"S04", RegistroS04}, {"S05", RegistroS05},
      {"S07", RegistroS07}, {"S09", RegistroS09},
      {"T", RegistroT}, {"T02", RegistroT02}, {"T04", RegistroT04},
      {"U", RegistroU}, {"UA", RegistroUA}, {"UA3", RegistroUA3}, {"UA03", RegistroUA3},
  };
  return regras;
}

}  // namespace

RegraTXT RegraDoItem(std::string_view ID) {
  const auto& regras = Regras();
  const auto it = regras.find(ID);
  return it == regras.end() ? nullptr : it->second;
}

}  // namespace orvo::legacy_readers::internal
