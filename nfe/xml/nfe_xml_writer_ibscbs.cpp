// nfe/xml/nfe_xml_writer_ibscbs.cpp — the item's selective tax (IS) and its IBSCBS group of
// the NF-e writer: the state and municipal IBS and the CBS of the tax reform, with their
// deferral, returned-tax and reduced-rate parts, the regular and government-purchase
// taxation, the single-phase fuel groups, credit transfer, competence adjustment, credit
// reversal and the presumed credits.
//
// Every amount and rate of these groups is a double in the model.
#include "dfe/dfe_conversao.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr const char* kDescricaoCST = "Código da situação tributária ";
constexpr const char* kDescricaoClassTrib = "Código de Classificação Tributária do IBS e CBS";

// A competence month as the layout writes it, "yyyy-mm".
std::string TextoCompetencia(TDateTime data) { return rtl::FormatDateTime("yyyy-mm", data); }

}  // namespace

bool TNFeXmlWriter::CompraGovernamental() const {
  const TgCompraGov& compra = FNFe.Ide.gCompraGov;
  return compra.tpEnteGov != TtpEnteGov::tcgNenhum && compra.tpOperGov != TtpOperGov::togNenhum;
}

// The selective tax of the item, written when the item holds its situation code. The
// calculation fields go together (base, rate and amount), the specific rate and the taxable
// unit with its quantity only when given.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarIS(int item) {
  const TgIS& is = FNFe.Det.Items(item)->Imposto.ISel;
  if (rtl::Trim(is.CSTIS).empty()) return nullptr;
  TNode no = NovoElemento("IS");
  no->AnexarFilho(GerarCampo(tcStr, "UB02", "CSTIS", 3, 3, 1, is.CSTIS,
                             "Código Situação Tributária do Imposto Seletivo"));
  no->AnexarFilho(GerarCampo(tcStr, "UB03", "cClassTribIS", 6, 6, 1, is.cClassTribIS,
                             "Código de Classificação Tributária do Imposto Seletivo"));
  const bool calculo = is.vBCIS > 0 || is.pIS > 0 || is.pISEspec > 0 || is.qTrib > 0 || is.vIS > 0 ||
                       !rtl::Trim(is.uTrib).empty();
  if (calculo) {
    no->AnexarFilho(GerarCampo(tcDe2, "UB05", "vBCIS", 1, 15, 1, is.vBCIS, "Valor do BC"));
    no->AnexarFilho(GerarCampo(tcDe4, "UB06", "pIS", 1, 7, 1, is.pIS, "Alíquota do Imposto Seletivo"));
    no->AnexarFilho(GerarCampo(tcDe4, "UB07", "pISEspec", 1, 7, 0, is.pISEspec,
                               "Alíquota específica por unidade de medida apropriada"));
    if (!rtl::Trim(is.uTrib).empty()) {
      no->AnexarFilho(GerarCampo(tcStr, "UB09", "uTrib", 1, 6, 1, is.uTrib, "Unidade de Medida Tributável"));
      no->AnexarFilho(GerarCampo(tcDe4, "UB10", "qTrib", 1, 15, 1, is.qTrib, "Quantidade Tributável"));
    }
    no->AnexarFilho(GerarCampo(tcDe2, "UB11", "vIS", 1, 15, 1, is.vIS, "Valor do Imposto Seletivo"));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarIBSCBS(const TIBSCBS& IBSCBS) {
  using enum TCSTIBSCBS;
  if (IBSCBS.CST == cstNenhum || IBSCBS.cClassTrib.empty()) return nullptr;
  FpGerarGrupoIBSCBSTot = true;

  TNode no = NovoElemento("IBSCBS");
  no->AnexarFilho(GerarCampo(tcStr, "UB12", "CST", 3, 3, 1, dfe::CSTIBSCBSParaTexto(IBSCBS.CST), kDescricaoCST));
  no->AnexarFilho(GerarCampo(tcStr, "UB13", "cClassTrib", 6, 6, 1, IBSCBS.cClassTrib, kDescricaoClassTrib));
  if (IBSCBS.indDoacao == TIndicadorEx::tieSim) {
    no->AnexarFilho(GerarCampo(tcStr, "#3", "indDoacao", 1, 1, 0, "1", "Informar quando doação"));
  }

  const bool nfe55 = FNFe.Ide.modelo == 55;
  switch (IBSCBS.CST) {
    case cst000:
    case cst200:
    case cst220:
    case cst510: no->AnexarFilho(GerarGIBSCBS(IBSCBS.gIBSCBS)); break;
    case cst515:
    case cst550:
    case cst830:
      if (nfe55) no->AnexarFilho(GerarGIBSCBS(IBSCBS.gIBSCBS));
      break;
    case cst620: no->AnexarFilho(GerarGIBSCBSMono(IBSCBS.gIBSCBSMono)); break;
    case cst800:
      if (nfe55) no->AnexarFilho(GerarGTransfCred(IBSCBS.gTransfCred));
      break;
    case cst811:
      if (nfe55) no->AnexarFilho(GerarGAjusteCompet(IBSCBS.gAjusteCompet));
      break;
    default: break;
  }

  const TgEstornoCred& estorno = IBSCBS.gEstornoCred;
  // A debit note for loss of stock reverses the credit of every item, zero values included.
  if (estorno.vIBSEstCred > 0 || estorno.vCBSEstCred > 0 ||
      (nfe55 && FNFe.Ide.tpNFDebito == TtpNFDebito::tdPerdaEmEstoque)) {
    no->AnexarFilho(GerarGEstornoCred(estorno));
  }

  if (IBSCBS.gCredPresOper.cCredPres != TcCredPres::cpNenhum) {
    no->AnexarFilho(GerarGCredPresOper(IBSCBS.gCredPresOper));
  } else if (IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM != TTpCredPresIBSZFM::tcpNenhum) {
    no->AnexarFilho(GerarGCredPresIBSZFM(IBSCBS.gCredPresIBSZFM));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSCBS(const TgIBSCBS& g) {
  TNode no = NovoElemento("gIBSCBS");
  no->AnexarFilho(GerarCampo(tcDe2, "UB16", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS"));
  no->AnexarFilho(GerarGIBSUF(g.gIBSUF));
  no->AnexarFilho(GerarGIBSMun(g.gIBSMun));
  no->AnexarFilho(GerarCampo(tcDe2, "UB35", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS"));
  no->AnexarFilho(GerarGCBS(g.gCBS));
  if (g.gTribRegular.CSTReg != TCSTIBSCBS::cstNenhum) no->AnexarFilho(GerarGTribRegular(g.gTribRegular));
  if (CompraGovernamental()) no->AnexarFilho(GerarGTribCompraGov(g.gTribCompraGov));
  return no;
}

// The state IBS, the municipal IBS and the CBS share one shape: the rate, the deferral, the
// returned tax, the reduction and the value.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarGrupoIBSouCBS(const char* nome, const TCampoIBSCBS& aliquota,
                                                       const TgDif& gDif, const TgDevTrib& gDevTrib,
                                                       const TgRed& gRed, const TCampoIBSCBS& valor) {
  TNode no = NovoElemento(nome);
  no->AnexarFilho(GerarCampo(tcDe4, aliquota.ID, aliquota.TAG, 1, 7, 1, aliquota.valor, aliquota.Descricao));
  if (gDif.pDif > 0) no->AnexarFilho(GerarGDif(gDif));
  if (gDevTrib.vDevTrib > 0) no->AnexarFilho(GerarGDevTrib(gDevTrib));
  if (gRed.pRedAliq > 0 || gRed.pAliqEfet > 0 || CompraGovernamental()) no->AnexarFilho(GerarGRed(gRed));
  no->AnexarFilho(GerarCampo(tcDe2, valor.ID, valor.TAG, 1, 15, 1, valor.valor, valor.Descricao));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSUF(const TgIBSUF& g) {
  return GerarGrupoIBSouCBS("gIBSUF", {"UB18", "pIBSUF", g.pIBSUF, "Alíquota do IBS de competência das UF"},
                            g.gDif, g.gDevTrib, g.gRed,
                            {"UB35", "vIBSUF", g.vIBSUF, "Valor do IBS de competência da UF"});
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSMun(const TgIBSMun& g) {
  return GerarGrupoIBSouCBS("gIBSMun", {"UB18", "pIBSMun", g.pIBSMun, "Alíquota do IBS de competência do Município"},
                            g.gDif, g.gDevTrib, g.gRed,
                            {"UB35", "vIBSMun", g.vIBSMun, "Valor do IBS de competência da UF"});
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGCBS(const TgCBS& g) {
  return GerarGrupoIBSouCBS("gCBS", {"UB61", "pCBS", g.pCBS, "Alíquota da CBS"}, g.gDif, g.gDevTrib, g.gRed,
                            {"UB83", "vCBS", g.vCBS, "Valor da CBS"});
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGDif(const TgDif& g) {
  TNode no = NovoElemento("gDif");
  no->AnexarFilho(GerarCampo(tcDe4, "UB22", "pDif", 1, 7, 1, g.pDif, "Percentual do diferimento"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB23", "vDif", 1, 15, 1, g.vDif, "Valor do Diferimento"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGDevTrib(const TgDevTrib& g) {
  TNode no = NovoElemento("gDevTrib");
  no->AnexarFilho(GerarCampo(tcDe2, "UB25", "vDevTrib", 1, 15, 1, g.vDevTrib, "Valor do tributo devolvido"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGRed(const TgRed& g) {
  TNode no = NovoElemento("gRed");
  no->AnexarFilho(GerarCampo(tcDe4, "UB27", "pRedAliq", 1, 7, 1, g.pRedAliq, "Percentual da redução de alíquota"));
  no->AnexarFilho(GerarCampo(tcDe4, "UB28", "pAliqEfet", 1, 7, 1, g.pAliqEfet,
                             "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGTribRegular(const TgTribRegular& g) {
  TNode no = NovoElemento("gTribRegular");
  no->AnexarFilho(GerarCampo(tcStr, "#56", "CSTReg", 3, 3, 1, dfe::CSTIBSCBSParaTexto(g.CSTReg), kDescricaoCST));
  no->AnexarFilho(GerarCampo(tcStr, "#57", "cClassTribReg", 6, 6, 1, g.cClassTribReg, kDescricaoClassTrib));
  no->AnexarFilho(GerarCampo(tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, g.pAliqEfetRegIBSUF, "Valor da alíquota"));
  no->AnexarFilho(GerarCampo(tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, g.vTribRegIBSUF, "Valor do Tributo"));
  no->AnexarFilho(GerarCampo(tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, g.pAliqEfetRegIBSMun, "Valor da alíquota"));
  no->AnexarFilho(GerarCampo(tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, g.vTribRegIBSMun, "Valor do Tributo"));
  no->AnexarFilho(GerarCampo(tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, g.pAliqEfetRegCBS, "Valor da alíquota"));
  no->AnexarFilho(GerarCampo(tcDe2, "#63", "vTribRegCBS", 1, 15, 1, g.vTribRegCBS, "Valor do Tributo"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGTribCompraGov(const TgTribCompraGov& g) {
  TNode no = NovoElemento("gTribCompraGov");
  no->AnexarFilho(GerarCampo(tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, g.pAliqIBSUF, "Aliquota do IBS UF"));
  no->AnexarFilho(GerarCampo(tcDe2, "#1", "vTribIBSUF", 1, 15, 1, g.vTribIBSUF, "Valor da Tributação do IBS UF"));
  no->AnexarFilho(GerarCampo(tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, g.pAliqIBSMun, "Aliquota do IBS Municipal"));
  no->AnexarFilho(GerarCampo(tcDe2, "#1", "vTribIBSMun", 1, 15, 1, g.vTribIBSMun,
                             "Valor da Tributação do IBS Municipal"));
  no->AnexarFilho(GerarCampo(tcDe4, "#1", "pAliqCBS", 1, 7, 1, g.pAliqCBS, "Aliquota do CBS"));
  no->AnexarFilho(GerarCampo(tcDe2, "#1", "vTribCBS", 1, 15, 1, g.vTribCBS, "Valor da Tributação do CBS"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSCBSMono(const TgIBSCBSMono& g) {
  TNode no = NovoElemento("gIBSCBSMono");
  const TgMonoPadrao& padrao = g.gMonoPadrao;
  if (padrao.adRemIBS > 0 || padrao.adRemCBS > 0 || padrao.vIBSMono > 0 || padrao.vCBSMono > 0) {
    no->AnexarFilho(GerarGMonoPadrao(padrao));
  }
  const TgMonoReten& reten = g.gMonoReten;
  if (reten.adRemIBSReten > 0 || reten.vIBSMonoReten > 0 || reten.adRemCBSReten > 0 || reten.vCBSMonoReten > 0) {
    no->AnexarFilho(GerarGMonoReten(reten));
  }
  const TgMonoRet& ret = g.gMonoRet;
  if (ret.adRemIBSRet > 0 || ret.vIBSMonoRet > 0 || ret.adRemCBSRet > 0 || ret.vCBSMonoRet > 0) {
    no->AnexarFilho(GerarGMonoRet(ret));
  }
  const TgMonoDif& dif = g.gMonoDif;
  if (dif.pDifIBS > 0 || dif.vIBSMonoDif > 0 || dif.pDifCBS > 0 || dif.vCBSMonoDif > 0) {
    no->AnexarFilho(GerarGMonoDif(dif));
  }
  no->AnexarFilho(GerarCampo(tcDe2, "UB104", "vTotIBSMonoItem", 1, 15, 1, g.vTotIBSMonoItem, "Total de IBS Monofásico."));
  no->AnexarFilho(GerarCampo(tcDe2, "UB105", "vTotCBSMonoItem", 1, 15, 1, g.vTotCBSMonoItem, "Total da CBS Monofásica"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGMonoPadrao(const TgMonoPadrao& g) {
  TNode no = NovoElemento("gMonoPadrao");
  no->AnexarFilho(GerarCampo(tcDe4, "UB85", "qBCMono", 1, 15, 0, g.qBCMono, "Quantidade tributada"));
  no->AnexarFilho(GerarCampo(tcDe4, "UB86", "adRemIBS", 1, 7, 1, g.adRemIBS, "Alíquota ad rem do IBS"));
  no->AnexarFilho(GerarCampo(tcDe4, "UB87", "adRemCBS", 1, 7, 1, g.adRemCBS, "Alíqutoa ad rem da CBS"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB88", "vIBSMono", 1, 15, 1, g.vIBSMono, "Valor do IBS monofásico"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB89", "vCBSMono", 1, 15, 1, g.vCBSMono, "Valor da CBS monofásica"));
  return no;
}

// The withholding groups gMonoReten and gMonoRet share their layout IDs and descriptions.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarGrupoMonoRetencao(const char* nome, const char* sufixo, double qBC,
                                                           double adRemIBS, double vIBS, double adRemCBS,
                                                           double vCBS) {
  const std::string s = sufixo;
  TNode no = NovoElemento(nome);
  no->AnexarFilho(GerarCampo(tcDe4, "UB91", "qBCMono" + s, 1, 15, 0, qBC, "Quantidade tributada sujeita a retenção"));
  no->AnexarFilho(GerarCampo(tcDe4, "UB92", "adRemIBS" + s, 1, 7, 1, adRemIBS,
                             "Alíquota ad rem do imposto sujeito a retenção"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB93", "vIBSMono" + s, 1, 15, 1, vIBS,
                             "Valor do IBS monofásico sujeito a retenção"));
  no->AnexarFilho(GerarCampo(tcDe4, "UB92", "adRemCBS" + s, 1, 7, 1, adRemCBS,
                             "Alíquota ad rem do imposto sujeito a retenção"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB93", "vCBSMono" + s, 1, 15, 1, vCBS,
                             "Valor do IBS monofásico sujeito a retenção"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGMonoReten(const TgMonoReten& g) {
  return GerarGrupoMonoRetencao("gMonoReten", "Reten", g.qBCMonoReten, g.adRemIBSReten, g.vIBSMonoReten,
                                g.adRemCBSReten, g.vCBSMonoReten);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGMonoRet(const TgMonoRet& g) {
  return GerarGrupoMonoRetencao("gMonoRet", "Ret", g.qBCMonoRet, g.adRemIBSRet, g.vIBSMonoRet, g.adRemCBSRet,
                                g.vCBSMonoRet);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGMonoDif(const TgMonoDif& g) {
  TNode no = NovoElemento("gMonoDif");
  no->AnexarFilho(GerarCampo(tcDe4, "UB100", "pDifIBS", 1, 7, 1, g.pDifIBS,
                             "Percentual do diferimento do imposto monofásico"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB101", "vIBSMonoDif", 1, 15, 1, g.vIBSMonoDif, "Valor do IBS mono diferido."));
  no->AnexarFilho(GerarCampo(tcDe4, "UB102", "pDifCBS", 1, 7, 1, g.pDifCBS,
                             "Percentual do diferimento do imposto monofásico"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB103", "vCBSMonoDif", 1, 15, 1, g.vCBSMonoDif, "Valor do CBS Mono diferido."));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGTransfCred(const TgTransfCred& g) {
  TNode no = NovoElemento("gTransfCred");
  no->AnexarFilho(GerarCampo(tcDe2, "UB85", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB86", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGAjusteCompet(const TgAjusteCompet& g) {
  TNode no = NovoElemento("gAjusteCompet");
  no->AnexarFilho(GerarCampo(tcStr, "UB112", "competApur", 7, 7, 1, TextoCompetencia(g.competApur), ""));
  if (g.competApur <= 0) RegistrarAlerta("UB112", "competApur", "", dfe::kMsgNenhumValor);  // no month given
  no->AnexarFilho(GerarCampo(tcDe2, "UB113", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB114", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS"));
  return no;
}

// Both values take the schema's size 1-15 (also in the totals).
TNFeXmlWriter::TNode TNFeXmlWriter::GerarGEstornoCred(const TgEstornoCred& g) {
  TNode no = NovoElemento("gEstornoCred");
  no->AnexarFilho(GerarCampo(tcDe2, "#1", "vIBSEstCred", 1, 15, 1, g.vIBSEstCred, "Valor do IBS a ser estornado"));
  no->AnexarFilho(GerarCampo(tcDe2, "#1", "vCBSEstCred", 1, 15, 1, g.vCBSEstCred, "Valor do CBS a ser estornado"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGCredPresOper(const TgCredPresOper& g) {
  TNode no = NovoElemento("gCredPresOper");
  no->AnexarFilho(GerarCampo(tcDe2, "#1", "vBCCredPres", 1, 15, 1, g.vBCCredPres,
                             "Valor da Base de Cálculo do Crédito Presumido da Operação "));
  no->AnexarFilho(GerarCampo(tcStr, "#1", "cCredPres", 2, 2, 1, dfe::CCredPresParaTexto(g.cCredPres),
                             "Valor do CBS a ser estornado"));
  if (g.gIBSCredPres.pCredPres > 0) no->AnexarFilho(GerarGIBSCBSCredPres(g.gIBSCredPres, "gIBSCredPres"));
  if (g.gCBSCredPres.pCredPres > 0) no->AnexarFilho(GerarGIBSCBSCredPres(g.gCBSCredPres, "gCBSCredPres"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSCBSCredPres(const TgIBSCBSCredPres& g, const char* nome) {
  TNode no = NovoElemento(nome);
  no->AnexarFilho(GerarCampo(tcDe4, "UB57", "pCredPres", 1, 7, 1, g.pCredPres, "Percentual do Crédito Presumido"));
  // A credit under a suspensive condition takes the place of the credit itself.
  if (g.vCredPresCondSus > 0) {
    no->AnexarFilho(GerarCampo(tcDe2, "UB59", "vCredPresCondSus", 1, 15, 1, g.vCredPresCondSus,
                               "Valor do Crédito Presumido em condição suspensiva."));
  } else {
    no->AnexarFilho(GerarCampo(tcDe2, "UB58", "vCredPres", 1, 15, 1, g.vCredPres, "Valor do Crédito Presumido"));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGCredPresIBSZFM(const TCredPresIBSZFM& g) {
  TNode no = NovoElemento("gCredPresIBSZFM");
  no->AnexarFilho(GerarCampo(tcStr, "UB132", "competApur", 7, 7, 1, TextoCompetencia(g.competApur), ""));
  if (g.competApur <= 0) RegistrarAlerta("UB132", "competApur", "", dfe::kMsgNenhumValor);  // no month given
  no->AnexarFilho(GerarCampo(tcStr, "UB133", "tpCredPresIBSZFM", 1, 15, 1, TpCredPresIBSZFMToText(g.tpCredPresIBSZFM),
                             "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito "
                             "presumido na ZFM"));
  no->AnexarFilho(GerarCampo(tcDe2, "UB134", "vCredPresIBSZFM", 1, 15, 1, g.vCredPresIBSZFM,
                             "Valor do crédito presumido calculado sobre o saldo devedor apurado"));
  return no;
}

}  // namespace orvo::nfe
