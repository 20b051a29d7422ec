// nfe/xml/nfe_xml_reader_ibscbs.cpp — reading of the tax-reform group IBSCBS of one item: the
// situation and classification, and whatever sub-groups stand in the document (normal
// calculation with its state, municipal and federal shares, single-phase fuel taxation, credit
// transfer, period adjustment, credit reversal and the presumed credits). Every amount is a
// double, as written.
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_reader.h"

namespace orvo::nfe {

void TNFeXmlReader::LerIBSCBS(TNode ANode, TIBSCBS& IBSCBS) {
  if (!ANode) return;
  IBSCBS.CST = dfe::TextoParaCSTIBSCBS(Texto(ANode, "CST"));
  IBSCBS.cClassTrib = Texto(ANode, "cClassTrib");
  IBSCBS.indDoacao = Codigo(ANode, "indDoacao", dfe::CodigoParaIndicadorEx);

  // The month of competence is written "YYYY-MM": it reads as the first day of that month; an
  // empty or missing one is no date, any other text raises naming the field.
  const auto competencia = [this](TNode no) {
    const std::string mes = Texto(no, "competApur");
    if (mes.empty()) return rtl::TDateTime(0);
    if (mes.size() != 7 || mes[4] != '-') CampoInvalido(no, "competApur", Filho(no, "competApur"));
    try {
      return foundation::TextoParaDataHora(mes + "-01", "YYYY-MM-DD");
    } catch (const std::exception&) {
      CampoInvalido(no, "competApur", Filho(no, "competApur"));
    }
  };
  // The state, municipal and federal shares have the same shape under different names.
  const auto lerParcela = [this](TNode no, std::string_view aliquota, double& pAliquota, TgDif& gDif,
                                 TgDevTrib& gDevTrib, TgRed& gRed, std::string_view valor, double& vValor) {
    if (!no) return;
    pAliquota = Decimal(no, aliquota);
    if (TNode dif = Filho(no, "gDif")) {
      gDif.pDif = Decimal(dif, "pDif");
      gDif.vDif = Decimal(dif, "vDif");
    }
    if (TNode dev = Filho(no, "gDevTrib")) gDevTrib.vDevTrib = Decimal(dev, "vDevTrib");
    if (TNode red = Filho(no, "gRed")) {
      gRed.pRedAliq = Decimal(red, "pRedAliq");
      gRed.pAliqEfet = Decimal(red, "pAliqEfet");
    }
    vValor = Decimal(no, valor);
  };
  const auto lerCredPres = [this](TNode no, TgIBSCBSCredPres& cred) {
    if (!no) return;
    cred.pCredPres = Decimal(no, "pCredPres");
    cred.vCredPres = Decimal(no, "vCredPres");
    cred.vCredPresCondSus = Decimal(no, "vCredPresCondSus");
  };

  if (TNode no = Filho(ANode, "gIBSCBS")) {
    TgIBSCBS& g = IBSCBS.gIBSCBS;
    g.vBC = Decimal(no, "vBC");
    TgIBSUF& uf = g.gIBSUF;
    lerParcela(Filho(no, "gIBSUF"), "pIBSUF", uf.pIBSUF, uf.gDif, uf.gDevTrib, uf.gRed, "vIBSUF", uf.vIBSUF);
    TgIBSMun& mun = g.gIBSMun;
    lerParcela(Filho(no, "gIBSMun"), "pIBSMun", mun.pIBSMun, mun.gDif, mun.gDevTrib, mun.gRed, "vIBSMun",
               mun.vIBSMun);
    g.vIBS = Decimal(no, "vIBS");
    TgCBS& cbs = g.gCBS;
    lerParcela(Filho(no, "gCBS"), "pCBS", cbs.pCBS, cbs.gDif, cbs.gDevTrib, cbs.gRed, "vCBS", cbs.vCBS);
    if (TNode reg = Filho(no, "gTribRegular")) {
      TgTribRegular& r = g.gTribRegular;
      r.CSTReg = dfe::TextoParaCSTIBSCBS(Texto(reg, "CSTReg"));
      r.cClassTribReg = Texto(reg, "cClassTribReg");
      r.pAliqEfetRegIBSUF = Decimal(reg, "pAliqEfetRegIBSUF");
      r.vTribRegIBSUF = Decimal(reg, "vTribRegIBSUF");
      r.pAliqEfetRegIBSMun = Decimal(reg, "pAliqEfetRegIBSMun");
      r.vTribRegIBSMun = Decimal(reg, "vTribRegIBSMun");
      r.pAliqEfetRegCBS = Decimal(reg, "pAliqEfetRegCBS");
      r.vTribRegCBS = Decimal(reg, "vTribRegCBS");
    }
    if (TNode gov = Filho(no, "gTribCompraGov")) {
      TgTribCompraGov& c = g.gTribCompraGov;
      c.pAliqIBSUF = Decimal(gov, "pAliqIBSUF");
      c.vTribIBSUF = Decimal(gov, "vTribIBSUF");
      c.pAliqIBSMun = Decimal(gov, "pAliqIBSMun");
      c.vTribIBSMun = Decimal(gov, "vTribIBSMun");
      c.pAliqCBS = Decimal(gov, "pAliqCBS");
      c.vTribCBS = Decimal(gov, "vTribCBS");
    }
  }

  if (TNode no = Filho(ANode, "gIBSCBSMono")) {
    TgIBSCBSMono& m = IBSCBS.gIBSCBSMono;
    if (TNode p = Filho(no, "gMonoPadrao")) {
      m.gMonoPadrao.qBCMono = Decimal(p, "qBCMono");
      m.gMonoPadrao.adRemIBS = Decimal(p, "adRemIBS");
      m.gMonoPadrao.adRemCBS = Decimal(p, "adRemCBS");
      m.gMonoPadrao.vIBSMono = Decimal(p, "vIBSMono");
      m.gMonoPadrao.vCBSMono = Decimal(p, "vCBSMono");
    }
    if (TNode p = Filho(no, "gMonoReten")) {
      m.gMonoReten.qBCMonoReten = Decimal(p, "qBCMonoReten");
      m.gMonoReten.adRemIBSReten = Decimal(p, "adRemIBSReten");
      m.gMonoReten.vIBSMonoReten = Decimal(p, "vIBSMonoReten");
      m.gMonoReten.adRemCBSReten = Decimal(p, "adRemCBSReten");
      m.gMonoReten.vCBSMonoReten = Decimal(p, "vCBSMonoReten");
    }
    if (TNode p = Filho(no, "gMonoRet")) {
      m.gMonoRet.qBCMonoRet = Decimal(p, "qBCMonoRet");
      m.gMonoRet.adRemIBSRet = Decimal(p, "adRemIBSRet");
      m.gMonoRet.vIBSMonoRet = Decimal(p, "vIBSMonoRet");
      m.gMonoRet.adRemCBSRet = Decimal(p, "adRemCBSRet");
      m.gMonoRet.vCBSMonoRet = Decimal(p, "vCBSMonoRet");
    }
    if (TNode p = Filho(no, "gMonoDif")) {
      m.gMonoDif.pDifIBS = Decimal(p, "pDifIBS");
      m.gMonoDif.vIBSMonoDif = Decimal(p, "vIBSMonoDif");
      m.gMonoDif.pDifCBS = Decimal(p, "pDifCBS");
      m.gMonoDif.vCBSMonoDif = Decimal(p, "vCBSMonoDif");
    }
    m.vTotIBSMonoItem = Decimal(no, "vTotIBSMonoItem");
    m.vTotCBSMonoItem = Decimal(no, "vTotCBSMonoItem");
  }

  if (TNode no = Filho(ANode, "gTransfCred")) {
    IBSCBS.gTransfCred.vIBS = Decimal(no, "vIBS");
    IBSCBS.gTransfCred.vCBS = Decimal(no, "vCBS");
  }

  if (TNode no = Filho(ANode, "gAjusteCompet")) {
    IBSCBS.gAjusteCompet.competApur = competencia(no);
    IBSCBS.gAjusteCompet.vIBS = Decimal(no, "vIBS");
    IBSCBS.gAjusteCompet.vCBS = Decimal(no, "vCBS");
  }

  if (TNode no = Filho(ANode, "gEstornoCred")) {
    IBSCBS.gEstornoCred.vIBSEstCred = Decimal(no, "vIBSEstCred");
    IBSCBS.gEstornoCred.vCBSEstCred = Decimal(no, "vCBSEstCred");
  }

  if (TNode no = Filho(ANode, "gCredPresOper")) {
    TgCredPresOper& c = IBSCBS.gCredPresOper;
    c.vBCCredPres = Decimal(no, "vBCCredPres");
    c.cCredPres = dfe::TextoParaCCredPres(Texto(no, "cCredPres"));
    lerCredPres(Filho(no, "gIBSCredPres"), c.gIBSCredPres);
    lerCredPres(Filho(no, "gCBSCredPres"), c.gCBSCredPres);
  }

  if (TNode no = Filho(ANode, "gCredPresIBSZFM")) {
    TCredPresIBSZFM& z = IBSCBS.gCredPresIBSZFM;
    z.competApur = competencia(no);
    z.tpCredPresIBSZFM = TextToTpCredPresIBSZFM(Texto(no, "tpCredPresIBSZFM"));
    z.vCredPresIBSZFM = Decimal(no, "vCredPresIBSZFM");
  }
}

}  // namespace orvo::nfe
