// legacy_readers/nfe_rtxt_registros.cpp — the TXT records of the document as a whole:
// identification, referenced documents, parties and places, totals, transport, billing,
// payments, additional information, export, purchase, cane supply and technical responsible.
//
// Every rule reads its fields in order and stores each at once, so a field that fails leaves
// the earlier ones stored. A record that continues an element (a producer's CNPJ after its
// note, a seal after its volume, a card after its payment) works on the last element of the
// list; the list's own index error stops the document when there is none.
#include <string_view>
#include <unordered_map>

#include "dfe/qzd_conversao.h"
#include "legacy_readers/internal/nfe_rtxt_regras.h"
#include "legacy_readers/internal/nfe_rtxt_valores.h"

namespace orvo::legacy_readers::internal {

namespace {

using namespace orvo::nfe;

// ---- Identification -----------------------------------------------------------------

void RegistroB(TNFeRTXT& r) {
  const int versao = VersaoTXT(r);
  TIde& ide = r.NFe().Ide;
  ide.cUF = r.CampoInt("cUF");
  ide.cNF = r.CampoInt("cNF");
  ide.natOp = r.CampoStr("natOp");
  // From 4.00 the payment indicator is carried by each payment.
  if (versao < 400) ide.indPag = Enumerado(TextToIndPag, r.CampoStr("indPag"));
  ide.modelo = r.CampoInt("mod");
  ide.serie = r.CampoInt("serie");
  ide.nNF = r.CampoInt("nNF");
  if (versao < 310) {
    ide.dEmi = r.CampoDat("dEmi");
    ide.dSaiEnt = r.CampoDat("dSaiEnt");
    ide.hSaiEnt = r.CampoHor("hSaiEnt");
  } else {
    ide.dEmi = r.CampoDatHor("dhEmi");
    ide.dSaiEnt = r.CampoDatHor("dhSaiEnt");
  }
  ide.tpNF = Enumerado(dfe::CodigoParaTipoNFe, r.CampoStr("tpNF"));
  ide.idDest = Enumerado(TextToIdDest, r.CampoStr("idDest"));
  ide.cMunFG = r.CampoInt("cMunFG");
  ide.tpImp = Enumerado(dfe::CodigoParaTipoImpressao, r.CampoStr("tpImp"));
  ide.tpEmis = Enumerado(dfe::CodigoParaTipoEmissao, r.CampoStr("tpEmis"));
  ide.cDV = r.CampoInt("cDV");
  ide.tpAmb = Enumerado(dfe::CodigoParaTipoAmbiente, r.CampoStr("tpAmb"));
  ide.finNFe = Enumerado(TextToFinNFe, r.CampoStr("finNFe"));
  ide.indFinal = Enumerado(TextToIndFinal, r.CampoStr("indFinal"));
  ide.indPres = Enumerado(TextToIndPres, r.CampoStr("indPres"));
  ide.procEmi = Enumerado(dfe::CodigoParaProcessoEmissao, r.CampoStr("procEmi"));
  ide.verProc = r.CampoStr("verProc");
  ide.dhCont = r.CampoDatHor("dhCont");
  ide.xJust = r.CampoStr("xJust");
}

// ---- Referenced documents ---------------------------------------------------------------

void RegistroNFeReferenciada(TNFeRTXT& r) { r.NFe().Ide.NFref.New()->refNFe = r.CampoEsp("refNFe"); }

void RegistroNFReferenciada(TNFeRTXT& r) {
  TRefNF& ref = r.NFe().Ide.NFref.New()->RefNF;
  ref.cUF = r.CampoInt("cUF");
  ref.AAMM = r.CampoEsp("AAMM");
  ref.CNPJ = r.CampoEsp("CNPJ");
  ref.modelo = r.CampoInt("mod");
  ref.serie = r.CampoInt("serie");
  ref.nNF = r.CampoInt("nNF");
}

void RegistroNFProdutor(TNFeRTXT& r) {
  TNFrefCollectionItem& item = *r.NFe().Ide.NFref.New();
  TRefNFP& ref = item.RefNFP;
  ref.cUF = r.CampoInt("cUF");
  ref.AAMM = r.CampoEsp("AAMM");
  ref.IE = r.CampoStr("IE");
  ref.modelo = r.CampoStr("mod");
  ref.serie = r.CampoInt("serie");
  ref.nNF = r.CampoInt("nNF");
  if (VersaoTXT(r) >= 310) item.refCTe = r.CampoEsp("refCTe");
}

// The producer's CNPJ or CPF completes the last referenced document; without one it is ignored.
void RegistroCNPJProdutor(TNFeRTXT& r) {
  TNFrefCollection& refs = r.NFe().Ide.NFref;
  if (refs.Count() > 0) refs.Items(refs.Count() - 1)->RefNFP.CNPJCPF = r.CampoEsp("CNPJ");
}

void RegistroCPFProdutor(TNFeRTXT& r) {
  TNFrefCollection& refs = r.NFe().Ide.NFref;
  if (refs.Count() > 0) refs.Items(refs.Count() - 1)->RefNFP.CNPJCPF = r.CampoEsp("CPF");
}

void RegistroCTeReferenciado(TNFeRTXT& r) { r.NFe().Ide.NFref.New()->refCTe = r.CampoEsp("refCTe"); }

void RegistroECFReferenciado(TNFeRTXT& r) {
  TRefECF& ref = r.NFe().Ide.NFref.New()->RefECF;
  ref.modelo = Enumerado(TextToModRefECF, r.CampoStr("mod"));
  ref.nECF = r.CampoStr("nECF");
  ref.nCOO = r.CampoStr("nCOO");
}

// ---- Parties and places ------------------------------------------------------------------

void RegistroC(TNFeRTXT& r) {
  TEmit& emit = r.NFe().Emit;
  emit.xNome = r.CampoStr("xNome");
  emit.xFant = r.CampoStr("xFant");
  emit.IE = r.CampoStr("IE");
  emit.IEST = r.CampoStr("IEST");
  emit.IM = r.CampoStr("IM");
  emit.CNAE = r.CampoStr("CNAE");
  emit.CRT = Enumerado(TextToCRTNFe, r.CampoStr("CRT"));
  // No layout carries the document in C: this empties it for the C02 or C02a that follows.
  emit.CNPJCPF = r.CampoStr("CNPJ");
  if (emit.CNPJCPF.empty()) emit.CNPJCPF = r.CampoStr("CPF");
}

void RegistroC02(TNFeRTXT& r) {
  TEmit& emit = r.NFe().Emit;
  if (emit.CNPJCPF.empty()) emit.CNPJCPF = r.CampoStr("CNPJ");
}

void RegistroC02A(TNFeRTXT& r) {
  TEmit& emit = r.NFe().Emit;
  if (emit.CNPJCPF.empty()) emit.CNPJCPF = r.CampoStr("CPF");
}

// The address of the issuer or of the recipient; a country left empty is Brazil.
void LerEndereco(TNFeRTXT& r, TEndereco& e) {
  e.xLgr = r.CampoStr("xLgr");
  e.nro = r.CampoStr("nro");
  e.xCpl = r.CampoStr("xCpl");
  e.xBairro = r.CampoStr("xBairro");
  e.cMun = r.CampoInt("cMun");
  e.xMun = r.CampoStr("xMun");
  e.UF = r.CampoStr("UF");
  e.CEP = r.CampoInt("CEP");
  e.cPais = r.CampoInt("cPais");
  e.xPais = r.CampoStr("xPais");
  e.fone = r.CampoStr("fone");
  if (e.cPais == 0) {
    e.cPais = 1058;
    e.xPais = "BRASIL";
  }
}

void RegistroC05(TNFeRTXT& r) { LerEndereco(r, r.NFe().Emit.EnderEmit); }

void RegistroD(TNFeRTXT& r) {
  TAvulsa& a = r.NFe().Avulsa;
  a.CNPJ = r.CampoStr("CNPJ");
  a.xOrgao = r.CampoStr("xOrgao");
  a.matr = r.CampoStr("matr");
  a.xAgente = r.CampoStr("xAgente");
  a.fone = r.CampoStr("fone");
  a.UF = r.CampoStr("UF");
  a.nDAR = r.CampoStr("nDAR");
  a.dEmi = r.CampoDat("dEmi");
  a.vDAR = Moeda(r.CampoDe("vDAR"));
  a.repEmi = r.CampoStr("repEmi");
  a.dPag = r.CampoDat("dPag");
}

void RegistroE(TNFeRTXT& r) {
  TDest& dest = r.NFe().Dest;
  dest.xNome = r.CampoStr("xNome");
  dest.indIEDest = Enumerado(dfe::CodigoParaIndIEDest, r.CampoStr("indIEDest"));
  dest.IE = r.CampoStr("IE");
  dest.ISUF = r.CampoStr("ISUF");
  dest.IM = r.CampoStr("IM");
  dest.Email = r.CampoStr("email");
}

void RegistroE02(TNFeRTXT& r) { r.NFe().Dest.CNPJCPF = r.CampoStr("CNPJ"); }
void RegistroE03(TNFeRTXT& r) { r.NFe().Dest.CNPJCPF = r.CampoStr("CPF"); }
void RegistroE03A(TNFeRTXT& r) { r.NFe().Dest.idEstrangeiro = r.CampoStr("idEstrangeiro"); }
void RegistroE05(TNFeRTXT& r) { LerEndereco(r, r.NFe().Dest.EnderDest); }

// The pick-up or delivery place; no country default here.
void LerLocal(TNFeRTXT& r, TLocal& l) {
  l.xLgr = r.CampoStr("xLgr");
  l.nro = r.CampoStr("nro");
  l.xCpl = r.CampoStr("xCpl");
  l.xBairro = r.CampoStr("xBairro");
  l.cMun = r.CampoInt("cMun");
  l.xMun = r.CampoStr("xMun");
  l.UF = r.CampoStr("UF");
  l.CEP = r.CampoInt("CEP");
  l.cPais = r.CampoInt("cPais");
  l.xPais = r.CampoStr("xPais");
  l.fone = r.CampoStr("fone");
  l.Email = r.CampoStr("email");
  l.IE = r.CampoStr("IE");
}

void RegistroF(TNFeRTXT& r) { LerLocal(r, r.NFe().Retirada); }
void RegistroF02(TNFeRTXT& r) { r.NFe().Retirada.CNPJCPF = r.CampoStr("CNPJ"); }
void RegistroF02A(TNFeRTXT& r) { r.NFe().Retirada.CNPJCPF = r.CampoStr("CPF"); }
void RegistroF02B(TNFeRTXT& r) { r.NFe().Retirada.xNome = r.CampoStr("xNome"); }
void RegistroG(TNFeRTXT& r) { LerLocal(r, r.NFe().Entrega); }
void RegistroG02(TNFeRTXT& r) { r.NFe().Entrega.CNPJCPF = r.CampoStr("CNPJ"); }
void RegistroG02A(TNFeRTXT& r) { r.NFe().Entrega.CNPJCPF = r.CampoStr("CPF"); }
void RegistroG02B(TNFeRTXT& r) { r.NFe().Entrega.xNome = r.CampoStr("xNome"); }
void RegistroGA02(TNFeRTXT& r) { r.NFe().autXML.New()->CNPJCPF = r.CampoStr("CNPJ"); }
void RegistroGA03(TNFeRTXT& r) { r.NFe().autXML.New()->CNPJCPF = r.CampoStr("CPF"); }

// ---- Totals -----------------------------------------------------------------------------

void RegistroW02(TNFeRTXT& r) {
  TICMSTot& t = r.NFe().Total.ICMSTot;
  t.vBC = Moeda(r.CampoDe("vBC"));
  t.vICMS = Moeda(r.CampoDe("vICMS"));
  t.vICMSDeson = Moeda(r.CampoDe("vICMSDeson"));
  t.vFCP = Moeda(r.CampoDe("vFCP"));
  t.vBCST = Moeda(r.CampoDe("vBCST"));
  t.vST = Moeda(r.CampoDe("vST"));
  t.vFCPST = Moeda(r.CampoDe("vFCPST"));
  t.vFCPSTRet = Moeda(r.CampoDe("vFCPSTRet"));
  t.vProd = Moeda(r.CampoDe("vProd"));
  t.vFrete = Moeda(r.CampoDe("vFrete"));
  t.vSeg = Moeda(r.CampoDe("vSeg"));
  t.vDesc = Moeda(r.CampoDe("vDesc"));
  t.vII = Moeda(r.CampoDe("vII"));
  t.vIPI = Moeda(r.CampoDe("vIPI"));
  t.vIPIDevol = Moeda(r.CampoDe("vIPIDevol"));
  t.vPIS = Moeda(r.CampoDe("vPIS"));
  t.vCOFINS = Moeda(r.CampoDe("vCOFINS"));
  t.vOutro = Moeda(r.CampoDe("vOutro"));
  t.vNF = Moeda(r.CampoDe("vNF"));
  t.vTotTrib = Moeda(r.CampoDe("vTotTrib"));
}

void RegistroW04C(TNFeRTXT& r) { r.NFe().Total.ICMSTot.vFCPUFDest = Moeda(r.CampoDe("vFCPUFDest")); }
void RegistroW04E(TNFeRTXT& r) { r.NFe().Total.ICMSTot.vICMSUFDest = Moeda(r.CampoDe("vICMSUFDest")); }
void RegistroW04G(TNFeRTXT& r) { r.NFe().Total.ICMSTot.vICMSUFRemet = Moeda(r.CampoDe("vICMSUFRemet")); }

void RegistroW17(TNFeRTXT& r) {
  TISSQNtot& t = r.NFe().Total.ISSQNtot;
  t.vServ = Moeda(r.CampoDe("vServ"));
  t.vBC = Moeda(r.CampoDe("vBC"));
  t.vISS = Moeda(r.CampoDe("vISS"));
  t.vPIS = Moeda(r.CampoDe("vPIS"));
  t.vCOFINS = Moeda(r.CampoDe("vCOFINS"));
  t.dCompet = r.CampoDat("dCompet");
  t.vDeducao = Moeda(r.CampoDe("vDeducao"));
  t.vOutro = Moeda(r.CampoDe("vOutro"));
  t.vDescIncond = Moeda(r.CampoDe("vDescIncond"));
  t.vDescCond = Moeda(r.CampoDe("vDescCond"));
  t.vISSRet = Moeda(r.CampoDe("vISSRet"));
  t.cRegTrib = Enumerado(dfe::CodigoParaRegTribISSQN, r.CampoStr("cRegTrib"));
}

void RegistroW23(TNFeRTXT& r) {
  TretTrib& t = r.NFe().Total.retTrib;
  t.vRetPIS = Moeda(r.CampoDe("vRetPIS"));
  t.vRetCOFINS = Moeda(r.CampoDe("vRetCOFINS"));
  t.vRetCSLL = Moeda(r.CampoDe("vRetCSLL"));
  t.vBCIRRF = Moeda(r.CampoDe("vBCIRRF"));
  t.vIRRF = Moeda(r.CampoDe("vIRRF"));
  t.vBCRetPrev = Moeda(r.CampoDe("vBCRetPrev"));
  t.vRetPrev = Moeda(r.CampoDe("vRetPrev"));
}

// ---- Transport --------------------------------------------------------------------------

void RegistroX(TNFeRTXT& r) { r.NFe().Transp.modFrete = Enumerado(TextToModFrete, r.CampoStr("modFrete")); }

void RegistroX03(TNFeRTXT& r) {
  TTransporta& t = r.NFe().Transp.Transporta;
  t.xNome = r.CampoStr("xNome");
  t.IE = r.CampoStr("IE");
  t.xEnder = r.CampoStr("xEnder");
  t.xMun = r.CampoStr("xMun");
  t.UF = r.CampoStr("UF");
}

void RegistroX04(TNFeRTXT& r) { r.NFe().Transp.Transporta.CNPJCPF = r.CampoStr("CNPJ"); }
void RegistroX05(TNFeRTXT& r) { r.NFe().Transp.Transporta.CNPJCPF = r.CampoStr("CPF"); }

void RegistroX11(TNFeRTXT& r) {
  TretTransp& t = r.NFe().Transp.retTransp;
  t.vServ = Moeda(r.CampoDe("vServ"));
  t.vBCRet = Moeda(r.CampoDe("vBCRet"));
  t.pICMSRet = Moeda(r.CampoDe("pICMSRet"));
  t.vICMSRet = Moeda(r.CampoDe("vICMSRet"));
  t.CFOP = r.CampoEsp("CFOP");
  t.cMunFG = r.CampoInt("cMunFG");
}

void LerVeiculo(TNFeRTXT& r, TVeiculo& v) {
  v.placa = r.CampoStr("placa");
  v.UF = r.CampoStr("UF");
  v.RNTC = r.CampoStr("RNTC");
}

void RegistroX18(TNFeRTXT& r) { LerVeiculo(r, r.NFe().Transp.veicTransp); }
void RegistroX22(TNFeRTXT& r) { LerVeiculo(r, *r.NFe().Transp.Reboque.New()); }
void RegistroX25A(TNFeRTXT& r) { r.NFe().Transp.vagao = r.CampoStr("vagao"); }
void RegistroX25B(TNFeRTXT& r) { r.NFe().Transp.balsa = r.CampoStr("balsa"); }

void RegistroX26(TNFeRTXT& r) {
  TVolCollectionItem& vol = *r.NFe().Transp.Vol.New();
  vol.qVol = r.CampoInt("qVol");
  vol.esp = r.CampoStr("esp");
  vol.marca = r.CampoStr("marca");
  vol.nVol = r.CampoStr("nVol");
  vol.pesoL = Moeda(r.CampoDe("pesoL"));
  vol.pesoB = Moeda(r.CampoDe("pesoB"));
}

// A seal of the last volume.
void RegistroX33(TNFeRTXT& r) {
  TVolCollection& vols = r.NFe().Transp.Vol;
  vols.Items(vols.Count() - 1)->Lacres.New()->nLacre = r.CampoStr("nLacre");
}

// ---- Billing and payments ---------------------------------------------------------------

void RegistroY02(TNFeRTXT& r) {
  TFat& fat = r.NFe().Cobr.Fat;
  fat.nFat = r.CampoStr("nFat");
  fat.vOrig = Moeda(r.CampoDe("vOrig"));
  fat.vDesc = Moeda(r.CampoDe("vDesc"));
  fat.vLiq = Moeda(r.CampoDe("vLiq"));
}

void RegistroY07(TNFeRTXT& r) {
  TDupCollectionItem& dup = *r.NFe().Cobr.Dup.New();
  dup.nDup = r.CampoStr("nDup");
  dup.dVenc = r.CampoDat("dVenc");
  dup.vDup = Moeda(r.CampoDe("vDup"));
}

void RegistroYA01(TNFeRTXT& r) {
  TpagCollectionItem& pag = *r.NFe().pag.New();
  pag.indPag = Enumerado(TextToIndPag, r.CampoStr("indPag"));
  pag.tPag = Enumerado(TextToTPag, r.CampoStr("tPag"));
  pag.vPag = Moeda(r.CampoDe("vPag"));
}

// The card of the last payment: a payment with a card record is an integrated one.
void RegistroYA04(TNFeRTXT& r) {
  TpagCollection& pags = r.NFe().pag;
  TpagCollectionItem& pag = *pags.Items(pags.Count() - 1);
  pag.tpIntegra = Enumerado(dfe::CodigoParaTpIntegra, "1");
  pag.CNPJ = r.CampoStr("CNPJ");
  pag.tBand = Enumerado(TextToTBand, r.CampoStr("tBand"));
  pag.cAut = r.CampoStr("cAut");
}

// Before 4.00 a payment is one record, card included; in 4.00 YA is a group marker.
void RegistroYA(TNFeRTXT& r) {
  if (VersaoTXT(r) >= 400) return;
  TpagCollectionItem& pag = *r.NFe().pag.New();
  pag.tPag = Enumerado(TextToTPag, r.CampoStr("tPag"));
  pag.vPag = Moeda(r.CampoDe("vPag"));
  pag.tpIntegra = Enumerado(dfe::CodigoParaTpIntegra, r.CampoStr("card"));
  pag.CNPJ = r.CampoStr("CNPJ");
  pag.tBand = Enumerado(TextToTBand, r.CampoStr("tBand"));
  pag.cAut = r.CampoStr("cAut");
}

void RegistroYA09(TNFeRTXT& r) { r.NFe().pag.vTroco = Moeda(r.CampoDe("vTroco")); }

// ---- Additional information, export, purchase, cane supply, technical responsible ---------

void RegistroZ(TNFeRTXT& r) {
  TInfAdic& i = r.NFe().InfAdic;
  i.infAdFisco = r.CampoStr("infAdFisco");
  i.infCpl = r.CampoStr("infCpl");
}

void RegistroZ04(TNFeRTXT& r) {
  TobsContCollectionItem& obs = *r.NFe().InfAdic.obsCont.New();
  obs.xCampo = r.CampoStr("xCampo");
  obs.xTexto = r.CampoStr("xTexto");
}

void RegistroZ07(TNFeRTXT& r) {
  TobsFiscoCollectionItem& obs = *r.NFe().InfAdic.obsFisco.New();
  obs.xCampo = r.CampoStr("xCampo");
  obs.xTexto = r.CampoStr("xTexto");
}

void RegistroZ10(TNFeRTXT& r) {
  TprocRefCollectionItem& proc = *r.NFe().InfAdic.procRef.New();
  proc.nProc = r.CampoStr("nProc");
  proc.indProc = Enumerado(TextToIndProc, r.CampoStr("indProc"));
}

// The older and the newer export fields are both asked for; those the version lacks read empty.
void RegistroZA(TNFeRTXT& r) {
  TExporta& e = r.NFe().exporta;
  e.UFembarq = r.CampoStr("UFembarq");
  e.xLocEmbarq = r.CampoStr("xLocEmbarq");
  e.UFSaidaPais = r.CampoStr("UFSaidaPais");
  e.xLocExporta = r.CampoStr("xLocExporta");
  e.xLocDespacho = r.CampoStr("xLocDespacho");
}

void RegistroZB(TNFeRTXT& r) {
  TCompra& c = r.NFe().compra;
  c.xNEmp = r.CampoStr("xNEmp");
  c.xPed = r.CampoStr("xPed");
  c.xCont = r.CampoStr("xCont");
}

void RegistroZC(TNFeRTXT& r) {
  Tcana& c = r.NFe().cana;
  c.safra = r.CampoStr("safra");
  c.ref = r.CampoStr("ref");
  c.qTotMes = r.CampoDe("qTotMes");
  c.qTotAnt = r.CampoDe("qTotAnt");
  c.qTotGer = r.CampoDe("qTotGer");
  c.vFor = Moeda(r.CampoDe("vFor"));
  c.vTotDed = Moeda(r.CampoDe("vTotDed"));
  c.vLiqFor = Moeda(r.CampoDe("vLiqFor"));
}

void RegistroZC04(TNFeRTXT& r) {
  TForDiaCollectionItem& dia = *r.NFe().cana.fordia.New();
  dia.dia = r.CampoInt("dia");
  dia.qtde = Moeda(r.CampoDe("qtde"));
}

void RegistroZC10(TNFeRTXT& r) {
  TDeducCollectionItem& d = *r.NFe().cana.deduc.New();
  d.xDed = r.CampoStr("xDed");
  d.vDed = Moeda(r.CampoDe("vDed"));
}

void RegistroZD01(TNFeRTXT& r) {
  TinfRespTec& t = r.NFe().infRespTec;
  t.CNPJ = r.CampoStr("CNPJ");
  t.xContato = r.CampoStr("xContato");
  t.email = r.CampoStr("email");
  t.fone = r.CampoStr("fone");
}

void RegistroZD07(TNFeRTXT& r) {
  TinfRespTec& t = r.NFe().infRespTec;
  t.idCSRT = r.CampoInt("idCSRT");
  t.hashCSRT = r.CampoStr("hashCSRT");
}

const std::unordered_map<std::string_view, RegraTXT>& Regras() {
  static const std::unordered_map<std::string_view, RegraTXT> regras = {
      {"B", RegistroB},
      {"B13", RegistroNFeReferenciada}, {"BA02", RegistroNFeReferenciada},
      {"B14", RegistroNFReferenciada}, {"BA03", RegistroNFReferenciada},
      {"B20A", RegistroNFProdutor}, {"BA10", RegistroNFProdutor},
      {"B20D", RegistroCNPJProdutor}, {"BA13", RegistroCNPJProdutor},
      {"B20E", RegistroCPFProdutor}, {"BA14", RegistroCPFProdutor},
      {"B20I", RegistroCTeReferenciado},
      {"B20J", RegistroECFReferenciado}, {"BA20", RegistroECFReferenciado},
      {"C", RegistroC}, {"C02", RegistroC02}, {"C02A", RegistroC02A}, {"C05", RegistroC05},
      {"D", RegistroD},
      {"E", RegistroE}, {"E02", RegistroE02}, {"E03", RegistroE03}, {"E03A", RegistroE03A}, {"E05", RegistroE05},
      {"F", RegistroF}, {"F02", RegistroF02}, {"F02A", RegistroF02A}, {"F02B", RegistroF02B},
      {"G", RegistroG}, {"G02", RegistroG02}, {"G02A", RegistroG02A}, {"G02B", RegistroG02B},
      {"GA02", RegistroGA02}, {"GA03", RegistroGA03},
      {"W02", RegistroW02}, {"W04C", RegistroW04C}, {"W04E", RegistroW04E}, {"W04G", RegistroW04G},
      {"W17", RegistroW17}, {"W23", RegistroW23},
      {"X", RegistroX}, {"X03", RegistroX03}, {"X04", RegistroX04}, {"X05", RegistroX05}, {"X11", RegistroX11},
      {"X18", RegistroX18}, {"X22", RegistroX22}, {"X25A", RegistroX25A}, {"X25B", RegistroX25B},
      {"X26", RegistroX26}, {"X33", RegistroX33},
      {"Y02", RegistroY02}, {"Y07", RegistroY07},
      {"YA01", RegistroYA01}, {"YA04", RegistroYA04}, {"YA", RegistroYA}, {"YA09", RegistroYA09},
      {"Z", RegistroZ}, {"Z04", RegistroZ04}, {"Z07", RegistroZ07}, {"Z10", RegistroZ10},
      {"ZA", RegistroZA}, {"ZB", RegistroZB}, {"ZC", RegistroZC}, {"ZC04", RegistroZC04}, {"ZC10", RegistroZC10},
      {"ZD01", RegistroZD01}, {"ZD07", RegistroZD07},
  };
  return regras;
}

}  // namespace

RegraTXT RegraDoDocumento(std::string_view ID) {
  const auto& regras = Regras();
  const auto it = regras.find(ID);
  return it == regras.end() ? nullptr : it->second;
}

}  // namespace orvo::legacy_readers::internal
