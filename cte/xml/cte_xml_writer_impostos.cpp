// cte/xml/cte_xml_writer_impostos.cpp — the money and tax side of a CT-e-family document and
// the groups that close it: the value of the service with its components, the taxes (ICMS
// situation groups, ICMS shared with the destination state, federal taxes withheld, IBS and
// CBS), billing, the substitute CT-e references, the linked payments, the totals of the
// simplified CT-e, the parties allowed to download the XML and the technical responsible.
#include "cte/xml/cte_xml_writer.h"

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte {

using enum TOrvoTipoCampo;

namespace {

constexpr int kBrasil = 1058;
constexpr const char* kDescCST = "Código da situação tributária ";

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

}  // namespace

// ---- Value of the service --------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarVPrest() {
  const TVPrest& v = FCTe.vPrest;
  TNode no = NovoElemento("vPrest");
  no->AppendChild(
      GerarCampo(tcDe2, "#209", "vTPrest", 1, 15, 1, Valor(v.vTPrest), "Valor total da prestação do serviço"));
  no->AppendChild(GerarCampo(tcDe2, "#210", "vRec", 1, 15, 1, Valor(v.vRec), "Valor a Receber"));
  Anexar(*no, GerarComp(v.Comp));
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarComp(const TCompCollection& comp) {
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(comp.Count()));
  for (const TCompCollectionItem* item : comp) {
    // A component without a name or a value is left out; the others keep their order.
    if (Vazio(item->xNome) || item->vComp.ToDouble() == 0) {
      nos.emplace_back();
      continue;
    }
    TNode no = NovoElemento("Comp");
    no->AppendChild(GerarCampo(tcStr, "#212", "xNome", 1, 15, 1, item->xNome, "Nome do Componente"));
    no->AppendChild(GerarCampo(tcDe2, "#213", "vComp", 1, 15, 1, Valor(item->vComp), "Valor do Componente"));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(comp.Count(), 990, "990", "#211", "Comp");
  return nos;
}

// ---- Taxes ---------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarImp() {
  const TImp& imp = FCTe.imp;
  const bool ve400 = VersaoDF == TVersaoCTe::ve400;
  TNode no = NovoElemento("imp");
  no->AppendChild(GerarICMS());
  no->AppendChild(GerarCampo(tcDe2, "#250", "vTotTrib", 1, 15, 0, Valor(imp.vTotTrib), "Valor do Componente"));
  no->AppendChild(GerarCampo(tcStr, "#251", "infAdFisco", 1, 2000, 0, imp.infAdFisco,
                             "Informações adicionais de interesse do Fisco"));
  no->AppendChild(GerarICMSUFFim());
  if (VersaoDF != TVersaoCTe::ve200 && ModeloDF == TModeloCTe::moCTeOS) no->AppendChild(GerarInfTribFed());
  if (ve400 && imp.IBSCBS.CST != TCSTIBSCBS::cstNenhum && !imp.IBSCBS.cClassTrib.empty()) {
    no->AppendChild(GerarIBSCBS(imp.IBSCBS));
  }
  if (ve400 && (ModeloDF == TModeloCTe::moCTe || ModeloDF == TModeloCTe::moCTeOS)) {
    no->AppendChild(GerarCampo(tcDe2, "#250", "vTotDFe", 1, 15, 0, imp.vTotDFe, "Valor total do documento fiscal"));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarICMS() {
  const TICMS& icms = FCTe.imp.ICMS;
  TNode no = NovoElemento("ICMS");

  // The situation code of each group is the group's own CST.
  auto grupo = [&](const char* nome, const char* IDCST, TCSTIcms CST) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento(nome));
    g->AppendChild(GerarCampo(tcStr, IDCST, "CST", 2, 2, 1, dfe::CSTIcmsParaTag(CST), kDescCST));
    return g;
  };
  // The relief of the ICMS and its benefit code, only with a relieved value.
  auto desoneracao = [&](dfe::TOrvoXmlNode* g, double vICMSDeson, const std::string& cBenef) {
    if (!(vICMSDeson > 0)) return;
    g->AppendChild(
        GerarCampo(tcDe2, "#227", "vICMSDeson", 1, 15, 1, vICMSDeson, "Valor de ICMS de Desoneração"));
    g->AppendChild(GerarCampo(tcStr, "#228", "cBenef", 8, 10, 1, cBenef, "Código do Benefício Fiscal"));
  };

  switch (icms.SituTrib) {
    case TCSTIcms::cst00: {
      const TCST00& s = icms.ICMS00;
      dfe::TOrvoXmlNode* g = grupo("ICMS00", "#217", s.CST);
      g->AppendChild(GerarCampo(tcDe2, "#218", "vBC", 1, 15, 1, Valor(s.vBC), "Valor da BC do ICMS"));
      g->AppendChild(GerarCampo(tcDe2, "#219", "pICMS", 1, 5, 1, Valor(s.pICMS), "Alíquota do imposto"));
      g->AppendChild(GerarCampo(tcDe2, "#220", "vICMS", 1, 15, 1, Valor(s.vICMS), "Valor do ICMS"));
      break;
    }
    case TCSTIcms::cst20: {
      const TCST20& s = icms.ICMS20;
      dfe::TOrvoXmlNode* g = grupo("ICMS20", "#217", s.CST);
      g->AppendChild(GerarCampo(tcDe2, "#223", "pRedBC", 1, 5, 1, Valor(s.pRedBC), "Percentual da Redução de BC"));
      g->AppendChild(GerarCampo(tcDe2, "#224", "vBC", 1, 15, 1, Valor(s.vBC), "Valor da BC do ICMS"));
      g->AppendChild(GerarCampo(tcDe2, "#225", "pICMS", 1, 5, 1, Valor(s.pICMS), "Alíquota do imposto"));
      g->AppendChild(GerarCampo(tcDe2, "#226", "vICMS", 1, 15, 1, Valor(s.vICMS), "Valor do ICMS"));
      desoneracao(g, s.vICMSDeson, s.cBenef);
      break;
    }
    case TCSTIcms::cst40:
    case TCSTIcms::cst41:
    case TCSTIcms::cst51: {
      const TCST45& s = icms.ICMS45;
      dfe::TOrvoXmlNode* g = grupo("ICMS45", "#228", s.CST);
      desoneracao(g, s.vICMSDeson, s.cBenef);
      break;
    }
    case TCSTIcms::cst60: {
      const TCST60& s = icms.ICMS60;
      dfe::TOrvoXmlNode* g = grupo("ICMS60", "#230", s.CST);
      g->AppendChild(GerarCampo(tcDe2, "#231", "vBCSTRet", 1, 15, 1, Valor(s.vBCSTRet), "Valor da BC do ICMS"));
      g->AppendChild(GerarCampo(tcDe2, "#232", "vICMSSTRet", 1, 15, 1, Valor(s.vICMSSTRet), "Valor do ICMS"));
      g->AppendChild(GerarCampo(tcDe2, "#233", "pICMSSTRet", 1, 5, 1, Valor(s.pICMSSTRet), "Alíquota do imposto"));
      g->AppendChild(
          GerarCampo(tcDe2, "#234", "vCred", 1, 15, 0, Valor(s.vCred), "Valor do Crédito outorgado/presumido"));
      desoneracao(g, s.vICMSDeson, s.cBenef);
      break;
    }
    case TCSTIcms::cst90: {
      const TCST90& s = icms.ICMS90;
      dfe::TOrvoXmlNode* g = grupo("ICMS90", "#236", s.CST);
      g->AppendChild(GerarCampo(tcDe2, "#237", "pRedBC", 1, 5, 0, Valor(s.pRedBC), "Percentual da Redução de BC"));
      g->AppendChild(GerarCampo(tcDe2, "#238", "vBC", 1, 15, 1, Valor(s.vBC), "Valor da BC do ICMS"));
      g->AppendChild(GerarCampo(tcDe2, "#239", "pICMS", 1, 5, 1, Valor(s.pICMS), "Alíquota do imposto"));
      g->AppendChild(GerarCampo(tcDe2, "#240", "vICMS", 1, 15, 1, Valor(s.vICMS), "Valor do ICMS"));
      g->AppendChild(
          GerarCampo(tcDe2, "#241", "vCred", 1, 15, 0, Valor(s.vCred), "Valor do Crédito outorgado/presumido"));
      desoneracao(g, s.vICMSDeson, s.cBenef);
      break;
    }
    case TCSTIcms::cstICMSOutraUF: {
      const TICMSOutraUF& s = icms.ICMSOutraUF;
      dfe::TOrvoXmlNode* g = grupo("ICMSOutraUF", "#243", s.CST);
      g->AppendChild(GerarCampo(tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, Valor(s.pRedBCOutraUF),
                                "Percentual da Redução de BC"));
      g->AppendChild(GerarCampo(tcDe2, "#245", "vBCOutraUF", 1, 15, 1, Valor(s.vBCOutraUF), "Valor da BC do ICMS"));
      g->AppendChild(
          GerarCampo(tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, Valor(s.pICMSOutraUF), "Alíquota do imposto"));
      g->AppendChild(GerarCampo(tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, Valor(s.vICMSOutraUF), "Valor do ICMS"));
      desoneracao(g, s.vICMSDeson, s.cBenef);
      break;
    }
    case TCSTIcms::cstICMSSN: {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("ICMSSN"));
      if (VersaoDF != TVersaoCTe::ve200) g->AppendChild(GerarCampo(tcStr, "#248", "CST", 2, 2, 1, "90", kDescCST));
      g->AppendChild(
          GerarCampo(tcInt, "#249", "indSN", 1, 1, 1, icms.ICMSSN.indSN, "Indicador de Simples Nacional"));
      break;
    }
    default: break;
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarICMSUFFim() {
  const TICMSUFFim& u = FCTe.imp.ICMSUFFim;
  const TIde& ide = FCTe.ide;
  const bool tudoZero = u.vBCUFFim.ToDouble() == 0 && u.pFCPUFFim.ToDouble() == 0 && u.pICMSUFFim.ToDouble() == 0 &&
                        u.vFCPUFFim.ToDouble() == 0 && u.vICMSUFFim.ToDouble() == 0 && u.vICMSUFIni.ToDouble() == 0;
  // A trip between two states for a taker who does not contribute always carries the group.
  if (tudoZero && (ide.UFIni == ide.UFFim || ide.indIEToma != TindIEDest::inNaoContribuinte)) return nullptr;
  TNode no = NovoElemento("ICMSUFFim");
  no->AppendChild(GerarCampo(tcDe2, "#244", "vBCUFFim", 1, 15, 1, Valor(u.vBCUFFim), "Valor da BC do ICMS"));
  no->AppendChild(GerarCampo(tcDe2, "#245", "pFCPUFFim", 1, 5, 1, Valor(u.pFCPUFFim), "Alíquota do imposto"));
  no->AppendChild(GerarCampo(tcDe2, "#246", "pICMSUFFim", 1, 5, 1, Valor(u.pICMSUFFim), "Alíquota do imposto"));
  no->AppendChild(GerarCampo(tcDe2, "#247", "pICMSInter", 1, 5, 1, Valor(u.pICMSInter), "Alíquota do imposto"));
  no->AppendChild(GerarCampo(tcDe2, "#247", "vFCPUFFim", 1, 15, 1, Valor(u.vFCPUFFim), "Valor do ICMS"));
  no->AppendChild(GerarCampo(tcDe2, "#247", "vICMSUFFim", 1, 15, 1, Valor(u.vICMSUFFim), "Valor do ICMS"));
  no->AppendChild(GerarCampo(tcDe2, "#247", "vICMSUFIni", 1, 15, 1, Valor(u.vICMSUFIni), "Valor do ICMS"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfTribFed() {
  const TinfTribFed& t = FCTe.imp.infTribFed;
  const TToma& toma = FCTe.toma;
  const TqzteTipoServico tpServ = FCTe.ide.tpServ;
  // INSS is withheld from passenger and baggage services taken by a company or from abroad.
  const bool INSSObrigatorio =
      (foundation::FiltrarDigitos(rtl::Trim(toma.CNPJCPF)).size() == 14 || toma.enderToma.cPais != kBrasil) &&
      (tpServ == TqzteTipoServico::tsTranspPessoas || tpServ == TqzteTipoServico::tsExcessoBagagem);
  const bool comValor = t.vPIS.ToDouble() > 0 || t.vCOFINS.ToDouble() > 0 || t.vIR.ToDouble() > 0 ||
                        t.vINSS.ToDouble() > 0 || t.vCSLL.ToDouble() > 0;
  if (!comValor && !INSSObrigatorio) return nullptr;
  TNode no = NovoElemento("infTribFed");
  no->AppendChild(GerarCampo(tcDe2, "#244", "vPIS", 1, 15, 0, Valor(t.vPIS), "Valor do PIS"));
  no->AppendChild(GerarCampo(tcDe2, "#244", "vCOFINS", 1, 15, 0, Valor(t.vCOFINS), "Valor do COFINS"));
  no->AppendChild(GerarCampo(tcDe2, "#244", "vIR", 1, 15, 0, Valor(t.vIR), "Valor do IR"));
  no->AppendChild(GerarCampo(tcDe2, "#244", "vINSS", 1, 15, INSSObrigatorio ? 1 : 0, Valor(t.vINSS), "Valor do INSS"));
  no->AppendChild(GerarCampo(tcDe2, "#244", "vCSLL", 1, 15, 0, Valor(t.vCSLL), "Valor do CSLL"));
  return no;
}

// ---- IBS and CBS -------------------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarIBSCBS(const TIBSCBS& IBSCBS) {
  if (IBSCBS.CST == TCSTIBSCBS::cstNenhum || IBSCBS.cClassTrib.empty()) return nullptr;
  TNode no = NovoElemento("IBSCBS");
  no->AppendChild(GerarCampo(tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSParaTexto(IBSCBS.CST), kDescCST));
  no->AppendChild(GerarCampo(tcStr, "#2", "cClassTrib", 6, 6, 1, IBSCBS.cClassTrib,
                             "Código de Classificação Tributária do IBS e CBS"));
  if (IBSCBS.indDoacao == TIndicadorEx::tieSim) {
    no->AppendChild(GerarCampo(tcStr, "#3", "indDoacao", 1, 1, 0, "1", "Informar quando doação"));
  }
  const TCSTIBSCBS cst = IBSCBS.CST;
  const bool comGrupo =
      ((ModeloDF == TModeloCTe::moCTe || ModeloDF == TModeloCTe::moCTeSimp) &&
       (cst == TCSTIBSCBS::cst000 || cst == TCSTIBSCBS::cst200)) ||
      (ModeloDF == TModeloCTe::moCTeOS && (cst == TCSTIBSCBS::cst000 || cst == TCSTIBSCBS::cst222));
  if (comGrupo) no->AppendChild(GerarGIBSCBS(IBSCBS.gIBSCBS));
  if (IBSCBS.gEstornoCred.vIBSEstCred > 0 || IBSCBS.gEstornoCred.vCBSEstCred > 0) {
    no->AppendChild(GerarGEstornoCred(IBSCBS.gEstornoCred));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarGIBSCBS(const TgIBSCBS& g) {
  TNode no = NovoElemento("gIBSCBS");
  no->AppendChild(GerarCampo(tcDe2, "#4", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS"));
  no->AppendChild(GerarGrupoIBSCBS("gIBSUF", "pIBSUF", "#6", "Alíquota do IBS de competência das UF", g.gIBSUF.pIBS,
                                   g.gIBSUF.gDif, g.gIBSUF.gDevTrib, g.gIBSUF.gRed, "vIBSUF", "#23",
                                   "Valor do IBS de competência da UF", g.gIBSUF.vIBS));
  no->AppendChild(GerarGrupoIBSCBS("gIBSMun", "pIBSMun", "#6", "Alíquota do IBS de competência do Município",
                                   g.gIBSMun.pIBS, g.gIBSMun.gDif, g.gIBSMun.gDevTrib, g.gIBSMun.gRed, "vIBSMun",
                                   "#23", "Valor do IBS de competência do Município", g.gIBSMun.vIBS));
  no->AppendChild(GerarCampo(tcDe2, "#26a", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS"));
  no->AppendChild(GerarGrupoIBSCBS("gCBS", "pCBS", "#44", "Alíquota da CBS", g.gCBS.pCBS, g.gCBS.gDif,
                                   g.gCBS.gDevTrib, g.gCBS.gRed, "vCBS", "#61", "Valor da CBS", g.gCBS.vCBS));
  if (g.gTribRegular.CSTReg != TCSTIBSCBS::cstNenhum) no->AppendChild(GerarGTribRegular(g.gTribRegular));
  if (g.gTribCompraGov.pAliqIBSUF > 0 && FCTe.ide.gCompraGov.tpEnteGov != TtpEnteGov::tcgNenhum) {
    no->AppendChild(GerarGTribCompraGov(g.gTribCompraGov));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarGrupoIBSCBS(const char* grupo, const char* tagAliquota,
                                                     const char* IDAliquota, const char* descAliquota, double aliquota,
                                                     const TgDif& gDif, const TgDevTrib& gDevTrib, const TgRed& gRed,
                                                     const char* tagValor, const char* IDValor, const char* descValor,
                                                     double valor) {
  TNode no = NovoElemento(grupo);
  no->AppendChild(GerarCampo(tcDe4, IDAliquota, tagAliquota, 1, 7, 1, aliquota, descAliquota));
  if (gDif.pDif > 0) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("gDif"));
    g->AppendChild(GerarCampo(tcDe4, "#10", "pDif", 1, 7, 1, gDif.pDif, "Percentual de diferimento"));
    g->AppendChild(GerarCampo(tcDe2, "#11", "vDif", 1, 15, 1, gDif.vDif, "Valor do Diferimento"));
  }
  if (gDevTrib.vDevTrib > 0) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("gDevTrib"));
    g->AppendChild(GerarCampo(tcDe2, "#13", "vDevTrib", 1, 15, 1, gDevTrib.vDevTrib, "Valor do tributo devolvido"));
  }
  // A government purchase with a reducer carries the reduction group in all three.
  if (gRed.pRedAliq > 0 || gRed.pAliqEfet > 0 || FCTe.ide.gCompraGov.pRedutor > 0) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("gRed"));
    g->AppendChild(GerarCampo(tcDe4, "#15", "pRedAliq", 1, 7, 1, gRed.pRedAliq, "Percentual da redução de alíquota"));
    g->AppendChild(GerarCampo(tcDe4, "#16", "pAliqEfet", 1, 7, 1, gRed.pAliqEfet,
                              "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"));
  }
  no->AppendChild(GerarCampo(tcDe2, IDValor, tagValor, 1, 15, 1, valor, descValor));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarGTribRegular(const TgTribRegular& g) {
  TNode no = NovoElemento("gTribRegular");
  no->AppendChild(GerarCampo(tcStr, "#56", "CSTReg", 3, 3, 1, dfe::CSTIBSCBSParaTexto(g.CSTReg), kDescCST));
  no->AppendChild(GerarCampo(tcStr, "#57", "cClassTribReg", 6, 6, 1, g.cClassTribReg,
                             "Código de Classificação Tributária do IBS e CBS"));
  no->AppendChild(
      GerarCampo(tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, g.pAliqEfetRegIBSUF, "Valor da alíquota"));
  no->AppendChild(GerarCampo(tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, g.vTribRegIBSUF, "Valor do Tributo"));
  no->AppendChild(
      GerarCampo(tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, g.pAliqEfetRegIBSMun, "Valor da alíquota"));
  no->AppendChild(GerarCampo(tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, g.vTribRegIBSMun, "Valor do Tributo"));
  no->AppendChild(GerarCampo(tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, g.pAliqEfetRegCBS, "Valor da alíquota"));
  no->AppendChild(GerarCampo(tcDe2, "#63", "vTribRegCBS", 1, 15, 1, g.vTribRegCBS, "Valor do Tributo"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarGTribCompraGov(const TgTribCompraGov& g) {
  TNode no = NovoElemento("gTribCompraGov");
  no->AppendChild(GerarCampo(tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, g.pAliqIBSUF, "Aliquota do IBS UF"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "vTribIBSUF", 1, 15, 1, g.vTribIBSUF, "Valor da Tributação do IBS UF"));
  no->AppendChild(GerarCampo(tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, g.pAliqIBSMun, "Aliquota do IBS Municipal"));
  no->AppendChild(
      GerarCampo(tcDe2, "#1", "vTribIBSMun", 1, 15, 1, g.vTribIBSMun, "Valor da Tributação do IBS Municipal"));
  no->AppendChild(GerarCampo(tcDe4, "#1", "pAliqCBS", 1, 7, 1, g.pAliqCBS, "Aliquota do CBS"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "vTribCBS", 1, 15, 1, g.vTribCBS, "Valor da Tributação do CBS"));
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarGEstornoCred(const TgEstornoCred& g) {
  TNode no = NovoElemento("gEstornoCred");
  // Both reversals take the layout's money size: 13 whole digits and 2 decimals.
  no->AppendChild(GerarCampo(tcDe2, "#1", "vIBSEstCred", 1, 15, 1, g.vIBSEstCred, "Valor do IBS a ser estornado"));
  no->AppendChild(GerarCampo(tcDe2, "#1", "vCBSEstCred", 1, 15, 1, g.vCBSEstCred, "Valor do CBS a ser estornado"));
  return no;
}

// ---- Billing and substitution ------------------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarCobr(const TCobr& cobr) {
  const TFat& fat = cobr.fat;
  const bool comFat = !Vazio(fat.nFat) || fat.vOrig.ToDouble() > 0 || fat.vDesc.ToDouble() > 0 ||
                      fat.vLiq.ToDouble() > 0;
  if (!comFat && cobr.dup.Count() == 0) return nullptr;
  TNode no = NovoElemento("cobr");
  if (comFat) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("fat"));
    g->AppendChild(GerarCampo(tcStr, "#386", "nFat", 1, 60, 0, fat.nFat, "Número da fatura"));
    g->AppendChild(GerarCampo(tcDe2, "#387", "vOrig", 1, 15, 0, Valor(fat.vOrig), "Valor Original da Fatura"));
    g->AppendChild(GerarCampo(tcDe2, "#388", "vDesc", 1, 15, 0, Valor(fat.vDesc), "Valor do desconto"));
    g->AppendChild(GerarCampo(tcDe2, "#389", "vLiq", 1, 15, 0, Valor(fat.vLiq), "Valor Líquido da Fatura"));
  }
  for (const TDupCollectionItem* dup : cobr.dup) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("dup"));
    g->AppendChild(GerarCampo(tcStr, "#391", "nDup", 1, 60, 0, dup->nDup, "Número da duplicata"));
    g->AppendChild(GerarCampo(tcDat, "#392", "dVenc", 10, 10, 0, Data(dup->dVenc), "Data de vencimento"));
    g->AppendChild(GerarCampo(tcDe2, "#393", "vDup", 1, 15, 0, Valor(dup->vDup), "Valor da duplicata"));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfCteSub(const TInfCteSub& sub) {
  const TqzteTipoCTe tpCTe = FCTe.ide.tpCTe;
  if (tpCTe != TqzteTipoCTe::tcSubstituto && tpCTe != TqzteTipoCTe::tcSubstCTeSimpl) return nullptr;
  TNode no = NovoElemento("infCteSub");
  const std::string chCte = Chave(sub.chCte);
  no->AppendChild(GerarCampo(tcStr, "#395", "chCte", 44, 44, 1, chCte, "Chave do DFe"));
  ValidarChave(chCte, "#395", "chCte");

  if (VersaoDF == TVersaoCTe::ve200) {
    if (!Vazio(sub.tomaNaoICMS.refCteAnu)) {
      dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("tomaNaoICMS"));
      const std::string ref = Chave(sub.tomaNaoICMS.refCteAnu);
      g->AppendChild(GerarCampo(tcStr, "#409", "refCteAnu", 44, 44, 1, ref, "Chave do DFe"));
      ValidarChave(ref, "#409", "refCteAnu");
    } else {
      no->AppendChild(GerarTomaICMS(sub.tomaICMS));
    }
  } else if (VersaoDF == TVersaoCTe::ve300) {
    if (!Vazio(sub.refCteAnu)) {
      const std::string ref = Chave(sub.refCteAnu);
      no->AppendChild(GerarCampo(tcStr, "#372", "refCteAnu", 44, 44, 1, ref, "Chave do DFe"));
      ValidarChave(ref, "#372", "refCteAnu");
    } else {
      no->AppendChild(GerarTomaICMS(sub.tomaICMS));
    }
  }
  if (VersaoDF != TVersaoCTe::ve200 && sub.indAlteraToma == TIndicador::tiSim) {
    no->AppendChild(GerarCampo(tcStr, "#385", "indAlteraToma", 1, 1, 0, dfe::IndicadorParaTexto(TIndicador::tiSim),
                               "Indicador de alteração de Tomador"));
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarTomaICMS(const TTomaICMS& toma) {
  TNode no = NovoElemento("tomaICMS");
  if (!Vazio(toma.refNFe)) {
    const std::string ref = Chave(toma.refNFe);
    no->AppendChild(GerarCampo(tcStr, "#397", "refNFe", 44, 44, 1, ref, "Chave do DFe"));
    ValidarChave(ref, "#397", "refNFe");
  } else if (!Vazio(toma.refNF.CNPJCPF)) {
    const TRefNF& nf = toma.refNF;
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("refNF"));
    g->AppendChild(IncluirCNPJCPF("#399", "#400", nf.CNPJCPF, true, true));
    g->AppendChild(GerarCampo(tcStr, "#401", "mod", 2, 2, 1, nf.modelo, "Modelo do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcInt, "#402", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcInt, "#403", "subserie", 1, 3, 0, nf.subserie, "Série do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcInt, "#404", "nro", 1, 6, 1, nf.nro, "Numero do Documento Fiscal"));
    g->AppendChild(GerarCampo(tcDe2, "#405", "valor", 1, 15, 1, Valor(nf.valor), "Valor do documento"));
    g->AppendChild(GerarCampo(tcDat, "#406", "dEmi", 10, 10, 1, Data(nf.dEmi), "Data de emissão"));
  } else {
    const std::string ref = Chave(toma.refCte);
    no->AppendChild(GerarCampo(tcStr, "#407", "refCte", 44, 44, 1, ref, "Chave do DFe"));
    ValidarChave(ref, "#407", "refCte");
  }
  return no;
}

// ---- Payments, totals and closing groups -------------------------------------------------------

TCTeXmlWriter::TNode TCTeXmlWriter::GerarPgtoVinc() {
  const TpgtoCollection& pgto = FCTe.pgtoVinc.pgto;
  TNode no = NovoElemento("pgtoVinc");
  for (const TpgtoCollectionItem* item : pgto) {
    dfe::TOrvoXmlNode* g = no->AppendChild(NovoElemento("pgto"));
    g->SetAttribute("nPag", std::to_string(item->nPag));
    g->SetAttribute("idTransacao", item->idTransacao);
    g->AppendChild(
        GerarCampo(tcStr, "#44", "tpMeioPgto", 2, 2, 1, item->tpMeioPgto, "Meio de pagamento utilizado"));
    g->AppendChild(
        GerarCampo(tcStr, "#44", "CNPJReceb", 14, 14, 1, item->CNPJReceb, "CNPJ do recebedor do pagamento"));
    g->AppendChild(GerarCampo(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, item->CNPJBasePSP,
                              "CNPJ base da instituição financeira"));
  }
  AlertarOcorrencias(pgto.Count(), 99, "99", "#42", "pgto");
  if (pgto.Count() == 0) {
    RegistrarAlerta("#42", "pgto", "", "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
  }
  return no;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarTotal() {
  const Ttotal& t = FCTe.total;
  TNode no = NovoElemento("total");
  no->AppendChild(
      GerarCampo(tcDe2, "#209", "vTPrest", 1, 15, 1, Valor(t.vTPrest), "Valor total da prestação do serviço"));
  no->AppendChild(GerarCampo(tcDe2, "#210", "vTRec", 1, 15, 1, Valor(t.vTRec), "Valor a Receber"));
  if (VersaoDF == TVersaoCTe::ve400 && ModeloDF == TModeloCTe::moCTeSimp) {
    no->AppendChild(
        GerarCampo(tcDe2, "#250", "vTotDFe", 1, 15, 0, FCTe.imp.vTotDFe, "Valor total do documento fiscal"));
  }
  return no;
}

TCTeXmlNodes TCTeXmlWriter::GerarAutXML() {
  const TautXMLCollection& lista = FCTe.autXML;
  TCTeXmlNodes nos;
  nos.reserve(static_cast<size_t>(lista.Count()));
  for (const TautXMLCollectionItem* item : lista) {
    TNode no = NovoElemento("autXML");
    no->AppendChild(IncluirCNPJCPF("F02", "F03", item->CNPJCPF, true, true));
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "F01", "autXML");
  return nos;
}

TCTeXmlWriter::TNode TCTeXmlWriter::GerarInfRespTec() {
  const TinfRespTec& r = FCTe.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  TNode no = NovoElemento("infRespTec");
  no->AppendChild(IncluirCNPJSeBrasil("#82", r.CNPJ, kBrasil, true));
  no->AppendChild(GerarCampo(tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada"));
  no->AppendChild(GerarCampo(tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail"));
  no->AppendChild(GerarCampo(tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone"));
  // The writer's own code, set from the configuration; the model's idCSRT and hashCSRT are not
  // written.
  if (IdCSRT != 0 && !CSRT.empty()) {
    no->AppendChild(GerarCampo(tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT,
                               "Identificador do código de segurança do responsável técnico"));
    no->AppendChild(GerarCampo(tcStr, "#087", "hashCSRT", 28, 28, 1, dfe::HashCSRTBase64(CSRT, FChave),
                               "Hash do token do código de segurança do responsável técnico"));
  }
  return no;
}

}  // namespace orvo::cte
