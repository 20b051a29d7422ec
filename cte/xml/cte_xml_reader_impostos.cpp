// cte/xml/cte_xml_reader_impostos.cpp — the money and tax side of a CT-e-family document: the
// value of the service with its components, the taxes (ICMS situation groups with their relief,
// ICMS shared with the destination state, federal taxes withheld, IBS and CBS), the linked
// payments, the totals of the simplified CT-e, billing and the substitute CT-e references.
#include "cte/xml/cte_xml_reader.h"

#include "dfe/dfe_conversao.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

// ---- Value of the service ----------------------------------------------------------------------

void TCTeXmlReader::LerVPrest(TNode ANode) {
  if (!ANode) return;
  TVPrest& v = CTe->vPrest;
  v.vTPrest = Decimal(ANode, "vTPrest");
  v.vRec = Decimal(ANode, "vRec");
  LerComp(ANode, v.Comp);
}

void TCTeXmlReader::LerComp(TNode pai, TCompCollection& lista) {
  lista.Clear();
  for (TNode comp : Filhos(pai, "Comp")) {
    TCompCollectionItem& item = *lista.New();
    item.xNome = Texto(comp, "xNome");
    item.vComp = Decimal(comp, "vComp");
  }
}

// ---- Taxes -------------------------------------------------------------------------------------

void TCTeXmlReader::LerImp(TNode ANode) {
  if (!ANode) return;
  TImp& imp = CTe->imp;
  imp.vTotTrib = Decimal(ANode, "vTotTrib");
  imp.infAdFisco = Texto(ANode, "infAdFisco");
  LerICMS(Filho(ANode, "ICMS"));

  if (TNode g = Filho(ANode, "ICMSUFFim")) {
    TICMSUFFim& u = imp.ICMSUFFim;
    u.vBCUFFim = Decimal(g, "vBCUFFim");
    u.pFCPUFFim = Decimal(g, "pFCPUFFim");
    u.pICMSUFFim = Decimal(g, "pICMSUFFim");
    u.pICMSInter = Decimal(g, "pICMSInter");
    u.pICMSInterPart = Decimal(g, "pICMSInterPart");
    u.vFCPUFFim = Decimal(g, "vFCPUFFim");
    u.vICMSUFFim = Decimal(g, "vICMSUFFim");
    u.vICMSUFIni = Decimal(g, "vICMSUFIni");
  }
  if (TNode g = Filho(ANode, "infTribFed")) {
    TinfTribFed& t = imp.infTribFed;
    t.vPIS = Decimal(g, "vPIS");
    t.vCOFINS = Decimal(g, "vCOFINS");
    t.vIR = Decimal(g, "vIR");
    t.vINSS = Decimal(g, "vINSS");
    t.vCSLL = Decimal(g, "vCSLL");
  }
  LerIBSCBS(Filho(ANode, "IBSCBS", true), imp.IBSCBS);
  imp.vTotDFe = Decimal(ANode, "vTotDFe");
}

// Each situation group present is read and names the situation; with several the last decides.
// The relief of the ICMS (vICMSDeson) and its benefit code (cBenef) are read with the groups
// that carry them, so a loaded document keeps them when written again.
void TCTeXmlReader::LerICMS(TNode ANode) {
  if (!ANode) return;
  TICMS& icms = CTe->imp.ICMS;
  auto cst = [&](TNode g) { return dfe::TextoParaCSTIcms(Texto(g, "CST")); };

  if (TNode g = Filho(ANode, "ICMS00")) {
    icms.SituTrib = TCSTIcms::cst00;
    TCST00& s = icms.ICMS00;
    s.CST = cst(g);
    s.vBC = Decimal(g, "vBC");
    s.pICMS = Decimal(g, "pICMS");
    s.vICMS = Decimal(g, "vICMS");
  }
  if (TNode g = Filho(ANode, "ICMS20")) {
    icms.SituTrib = TCSTIcms::cst20;
    TCST20& s = icms.ICMS20;
    s.CST = cst(g);
    s.pRedBC = Decimal(g, "pRedBC");
    s.vBC = Decimal(g, "vBC");
    s.pICMS = Decimal(g, "pICMS");
    s.vICMS = Decimal(g, "vICMS");
    s.vICMSDeson = Decimal(g, "vICMSDeson");
    s.cBenef = Texto(g, "cBenef");
  }
  if (TNode g = Filho(ANode, "ICMS45")) {
    TCST45& s = icms.ICMS45;
    s.CST = cst(g);
    // The group serves three situations; another code leaves the situation as it was.
    if (s.CST == TCSTIcms::cst40 || s.CST == TCSTIcms::cst41 || s.CST == TCSTIcms::cst51) icms.SituTrib = s.CST;
    s.vICMSDeson = Decimal(g, "vICMSDeson");
    s.cBenef = Texto(g, "cBenef");
  }
  if (TNode g = Filho(ANode, "ICMS60")) {
    icms.SituTrib = TCSTIcms::cst60;
    TCST60& s = icms.ICMS60;
    s.CST = cst(g);
    s.vBCSTRet = Decimal(g, "vBCSTRet");
    s.vICMSSTRet = Decimal(g, "vICMSSTRet");
    s.pICMSSTRet = Decimal(g, "pICMSSTRet");
    s.vCred = Decimal(g, "vCred");
    s.vICMSDeson = Decimal(g, "vICMSDeson");
    s.cBenef = Texto(g, "cBenef");
  }
  if (TNode g = Filho(ANode, "ICMS90")) {
    icms.SituTrib = TCSTIcms::cst90;
    TCST90& s = icms.ICMS90;
    s.CST = cst(g);
    s.pRedBC = Decimal(g, "pRedBC");
    s.vBC = Decimal(g, "vBC");
    s.pICMS = Decimal(g, "pICMS");
    s.vICMS = Decimal(g, "vICMS");
    s.vCred = Decimal(g, "vCred");
    s.vICMSDeson = Decimal(g, "vICMSDeson");
    s.cBenef = Texto(g, "cBenef");
  }
  if (TNode g = Filho(ANode, "ICMSOutraUF")) {
    icms.SituTrib = TCSTIcms::cstICMSOutraUF;
    TICMSOutraUF& s = icms.ICMSOutraUF;
    s.CST = cst(g);
    s.pRedBCOutraUF = Decimal(g, "pRedBCOutraUF");
    s.vBCOutraUF = Decimal(g, "vBCOutraUF");
    s.pICMSOutraUF = Decimal(g, "pICMSOutraUF");
    s.vICMSOutraUF = Decimal(g, "vICMSOutraUF");
    s.vICMSDeson = Decimal(g, "vICMSDeson");
    s.cBenef = Texto(g, "cBenef");
  }
  if (TNode g = Filho(ANode, "ICMSSN")) {
    icms.SituTrib = TCSTIcms::cstICMSSN;
    icms.ICMSSN.CST = cst(g);
    icms.ICMSSN.indSN = Inteiro(g, "indSN");
  }
}

// IBS and CBS: every element by its exact name, every number a double.
void TCTeXmlReader::LerIBSCBS(TNode ANode, TIBSCBS& IBSCBS) {
  if (!ANode) return;
  constexpr bool exato = true;
  IBSCBS.CST = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CST", exato));
  IBSCBS.cClassTrib = Texto(ANode, "cClassTrib", exato);
  IBSCBS.indDoacao = dfe::TextoParaIndicadorEx(Texto(ANode, "indDoacao", exato));

  // Deferral, refund and reduction of one of the three rates.
  auto subgrupos = [&](TNode g, TgDif& gDif, TgDevTrib& gDevTrib, TgRed& gRed) {
    if (TNode d = Filho(g, "gDif", exato)) {
      gDif.pDif = Decimal(d, "pDif", exato);
      gDif.vDif = Decimal(d, "vDif", exato);
    }
    if (TNode d = Filho(g, "gDevTrib", exato)) gDevTrib.vDevTrib = Decimal(d, "vDevTrib", exato);
    if (TNode r = Filho(g, "gRed", exato)) {
      gRed.pRedAliq = Decimal(r, "pRedAliq", exato);
      gRed.pAliqEfet = Decimal(r, "pAliqEfet", exato);
    }
  };

  if (TNode g = Filho(ANode, "gIBSCBS", exato)) {
    TgIBSCBS& v = IBSCBS.gIBSCBS;
    v.vBC = Decimal(g, "vBC", exato);
    v.vIBS = Decimal(g, "vIBS", exato);
    if (TNode uf = Filho(g, "gIBSUF", exato)) {
      v.gIBSUF.pIBS = Decimal(uf, "pIBSUF", exato);
      subgrupos(uf, v.gIBSUF.gDif, v.gIBSUF.gDevTrib, v.gIBSUF.gRed);
      v.gIBSUF.vIBS = Decimal(uf, "vIBSUF", exato);
    }
    if (TNode mun = Filho(g, "gIBSMun", exato)) {
      v.gIBSMun.pIBS = Decimal(mun, "pIBSMun", exato);
      subgrupos(mun, v.gIBSMun.gDif, v.gIBSMun.gDevTrib, v.gIBSMun.gRed);
      v.gIBSMun.vIBS = Decimal(mun, "vIBSMun", exato);
    }
    if (TNode cbs = Filho(g, "gCBS", exato)) {
      v.gCBS.pCBS = Decimal(cbs, "pCBS", exato);
      subgrupos(cbs, v.gCBS.gDif, v.gCBS.gDevTrib, v.gCBS.gRed);
      v.gCBS.vCBS = Decimal(cbs, "vCBS", exato);
    }
    if (TNode reg = Filho(g, "gTribRegular", exato)) {
      TgTribRegular& r = v.gTribRegular;
      r.CSTReg = dfe::TextoParaCSTIBSCBS(Texto(reg, "CSTReg", exato));
      r.cClassTribReg = Texto(reg, "cClassTribReg", exato);
      r.pAliqEfetRegIBSUF = Decimal(reg, "pAliqEfetRegIBSUF", exato);
      r.vTribRegIBSUF = Decimal(reg, "vTribRegIBSUF", exato);
      r.pAliqEfetRegIBSMun = Decimal(reg, "pAliqEfetRegIBSMun", exato);
      r.vTribRegIBSMun = Decimal(reg, "vTribRegIBSMun", exato);
      r.pAliqEfetRegCBS = Decimal(reg, "pAliqEfetRegCBS", exato);
      r.vTribRegCBS = Decimal(reg, "vTribRegCBS", exato);
    }
    if (TNode gov = Filho(g, "gTribCompraGov", exato)) {
      TgTribCompraGov& c = v.gTribCompraGov;
      c.pAliqIBSUF = Decimal(gov, "pAliqIBSUF", exato);
      c.vTribIBSUF = Decimal(gov, "vTribIBSUF", exato);
      c.pAliqIBSMun = Decimal(gov, "pAliqIBSMun", exato);
      c.vTribIBSMun = Decimal(gov, "vTribIBSMun", exato);
      c.pAliqCBS = Decimal(gov, "pAliqCBS", exato);
      c.vTribCBS = Decimal(gov, "vTribCBS", exato);
    }
  }
  if (TNode g = Filho(ANode, "gEstornoCred", exato)) {
    IBSCBS.gEstornoCred.vIBSEstCred = Decimal(g, "vIBSEstCred", exato);
    IBSCBS.gEstornoCred.vCBSEstCred = Decimal(g, "vCBSEstCred", exato);
  }
}

// ---- Payments, totals, billing and substitution ------------------------------------------------

// The payments linked to the service, by exact names. The list is emptied first, as every
// other list, so a document read twice keeps one item per payment.
void TCTeXmlReader::LerPgtoVinc(TNode ANode) {
  if (!ANode) return;
  TpgtoCollection& lista = CTe->pgtoVinc.pgto;
  lista.Clear();
  for (TNode pgto : Filhos(ANode, "pgto", true)) {
    TpgtoCollectionItem& item = *lista.New();
    const dfe::TOrvoXmlAttribute* nPag = pgto->Attributes().GetItem("nPag");
    item.nPag = Campos::AtributoInteiro(pgto, "nPag", nPag ? nPag->Content() : std::string());
    const dfe::TOrvoXmlAttribute* idTransacao = pgto->Attributes().GetItem("idTransacao");
    item.idTransacao = idTransacao ? rtl::Trim(idTransacao->Content()) : std::string();
    item.tpMeioPgto = Texto(pgto, "tpMeioPgto", true);
    item.CNPJReceb = Texto(pgto, "CNPJReceb", true);
    item.CNPJBasePSP = Texto(pgto, "CNPJBasePSP", true);
  }
}

// The totals of the simplified CT-e; its vTotDFe replaces the one of imp.
void TCTeXmlReader::LerTotal(TNode ANode) {
  if (!ANode) return;
  CTe->total.vTPrest = Decimal(ANode, "vTPrest");
  CTe->total.vTRec = Decimal(ANode, "vTRec");
  CTe->imp.vTotDFe = Decimal(ANode, "vTotDFe");
}

void TCTeXmlReader::LerCobr(TNode ANode, TCobr& cobr) {
  if (!ANode) return;
  if (TNode fat = Filho(ANode, "fat")) {
    cobr.fat.nFat = Texto(fat, "nFat");
    cobr.fat.vOrig = Decimal(fat, "vOrig");
    cobr.fat.vDesc = Decimal(fat, "vDesc");
    cobr.fat.vLiq = Decimal(fat, "vLiq");
  }
  cobr.dup.Clear();
  for (TNode dup : Filhos(ANode, "dup")) {
    TDupCollectionItem& item = *cobr.dup.New();
    item.nDup = Texto(dup, "nDup");
    item.dVenc = Data(dup, "dVenc");
    item.vDup = Decimal(dup, "vDup");
  }
}

void TCTeXmlReader::LerInfCteSub(TNode ANode, TInfCteSub& sub) {
  if (!ANode) return;
  sub.chCte = Texto(ANode, "chCte");
  sub.refCteAnu = Texto(ANode, "refCteAnu");
  if (const std::string indAlteraToma = Texto(ANode, "indAlteraToma"); !indAlteraToma.empty()) {
    sub.indAlteraToma = dfe::TextoParaIndicador(indAlteraToma);
  }
  if (TNode toma = Filho(ANode, "tomaICMS")) {
    sub.tomaICMS.refNFe = Texto(toma, "refNFe");
    sub.tomaICMS.refCte = Texto(toma, "refCte");
    if (TNode nf = Filho(toma, "refNF")) {
      TRefNF& r = sub.tomaICMS.refNF;
      r.CNPJCPF = ObterCNPJCPF(nf);
      r.modelo = Texto(nf, "mod");
      r.serie = Inteiro(nf, "serie");
      r.subserie = Inteiro(nf, "subserie");
      r.nro = Inteiro(nf, "nro");
      r.valor = Decimal(nf, "valor");
      r.dEmi = Data(nf, "dEmi");
    }
  }
  if (TNode toma = Filho(ANode, "tomaNaoICMS")) sub.tomaNaoICMS.refCteAnu = Texto(toma, "refCteAnu");
}

}  // namespace orvo::cte
