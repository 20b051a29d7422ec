// nfe/xml/nfe_xml_reader_imposto.cpp — reading of the taxes of one item: ICMS (the group is
// recognised by the element present, the situation by its CST or CSOSN), the interstate
// destination share, IPI, import tax, PIS, COFINS and their ST groups, ISSQN, the selective
// tax IS and the tax-reform group IBSCBS with its sub-groups.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "dfe/qzd_conversao.h"
#include "foundation/util_datetime.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_reader.h"

namespace orvo::nfe {

namespace {

// The named groups inside ICMS, in the order they are looked for; when a document holds more
// than one (which the layout forbids), the later one wins.
constexpr std::array<std::string_view, 21> kGruposICMS{
    "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",    "ICMS40",
    "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",    "ICMSSN101",
    "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart",  "ICMSST"};

using CampoICMS = std::pair<std::string_view, Currency TICMS::*>;
constexpr std::array<CampoICMS, 51> kDecimaisICMS{{
    {"pRedBC", &TICMS::pRedBC},
    {"vBC", &TICMS::vBC},
    {"pICMS", &TICMS::pICMS},
    {"vICMSOp", &TICMS::vICMSOp},
    {"pDif", &TICMS::pDif},
    {"vICMSDif", &TICMS::vICMSDif},
    {"vICMS", &TICMS::vICMS},
    {"vBCFCP", &TICMS::vBCFCP},
    {"pFCP", &TICMS::pFCP},
    {"vFCP", &TICMS::vFCP},
    {"pMVAST", &TICMS::pMVAST},
    {"pRedBCST", &TICMS::pRedBCST},
    {"vBCST", &TICMS::vBCST},
    {"pICMSST", &TICMS::pICMSST},
    {"vICMSST", &TICMS::vICMSST},
    {"vBCFCPST", &TICMS::vBCFCPST},
    {"pFCPST", &TICMS::pFCPST},
    {"vFCPST", &TICMS::vFCPST},
    {"pBCOp", &TICMS::pBCOp},
    {"vBCSTRet", &TICMS::vBCSTRet},
    {"vICMSSTRet", &TICMS::vICMSSTRet},
    {"vICMSDeson", &TICMS::vICMSDeson},
    {"vBCFCPSTRet", &TICMS::vBCFCPSTRet},
    {"pFCPSTRet", &TICMS::pFCPSTRet},
    {"vFCPSTRet", &TICMS::vFCPSTRet},
    {"pST", &TICMS::pST},
    {"pCredSN", &TICMS::pCredSN},
    {"vCredICMSSN", &TICMS::vCredICMSSN},
    {"vBCSTDest", &TICMS::vBCSTDest},
    {"vICMSSTDest", &TICMS::vICMSSTDest},
    {"pRedBCEfet", &TICMS::pRedBCEfet},
    {"vBCEfet", &TICMS::vBCEfet},
    {"pICMSEfet", &TICMS::pICMSEfet},
    {"vICMSEfet", &TICMS::vICMSEfet},
    {"vICMSSubstituto", &TICMS::vICMSSubstituto},
    {"vICMSSTDeson", &TICMS::vICMSSTDeson},
    {"pFCPDif", &TICMS::pFCPDif},
    {"vFCPDif", &TICMS::vFCPDif},
    {"vFCPEfet", &TICMS::vFCPEfet},
    {"adRemICMS", &TICMS::adRemICMS},
    {"vICMSMono", &TICMS::vICMSMono},
    {"adRemICMSReten", &TICMS::adRemICMSReten},
    {"vICMSMonoReten", &TICMS::vICMSMonoReten},
    {"vICMSMonoDif", &TICMS::vICMSMonoDif},
    {"adRemICMSRet", &TICMS::adRemICMSRet},
    {"vICMSMonoRet", &TICMS::vICMSMonoRet},
    {"qBCMono", &TICMS::qBCMono},
    {"qBCMonoReten", &TICMS::qBCMonoReten},
    {"pRedAdRem", &TICMS::pRedAdRem},
    {"qBCMonoRet", &TICMS::qBCMonoRet},
    {"vICMSMonoOp", &TICMS::vICMSMonoOp},
}};

}  // namespace

void TNFeXmlReader::LerImposto(TNode ANode, TDetCollectionItem* Item) {
  if (!ANode || !Item) return;
  TImposto& imposto = Item->Imposto;
  imposto.vTotTrib = Decimal(ANode, "vTotTrib");

  if (TNode icms = Filho(ANode, "ICMS")) {
    for (std::string_view grupo : kGruposICMS) {
      if (TNode no = Filho(icms, grupo)) LerGrupoICMS(no, imposto.ICMS);
    }
    // The partition and the repass of retained ST share their situation codes with the plain
    // groups; the group element tells them apart.
    TCSTIcms& cst = imposto.ICMS.CST;
    if (FilhoAnyNs(icms, "ICMSPart")) {
      if (cst == TCSTIcms::cst10) cst = TCSTIcms::cstPart10;
      else if (cst == TCSTIcms::cst90) cst = TCSTIcms::cstPart90;
    } else if (FilhoAnyNs(icms, "ICMSST")) {
      if (cst == TCSTIcms::cst41) cst = TCSTIcms::cstRep41;
      else if (cst == TCSTIcms::cst60) cst = TCSTIcms::cstRep60;
    }
  }

  if (TNode no = Filho(ANode, "ICMSUFDest")) {
    TICMSUFDest& d = imposto.ICMSUFDest;
    d.vBCUFDest = Decimal(no, "vBCUFDest");
    d.vBCFCPUFDest = Decimal(no, "vBCFCPUFDest");
    d.pFCPUFDest = Decimal(no, "pFCPUFDest");
    d.pICMSUFDest = Decimal(no, "pICMSUFDest");
    d.pICMSInter = Decimal(no, "pICMSInter");
    d.pICMSInterPart = Decimal(no, "pICMSInterPart");
    d.vFCPUFDest = Decimal(no, "vFCPUFDest");
    d.vICMSUFDest = Decimal(no, "vICMSUFDest");
    d.vICMSUFRemet = Decimal(no, "vICMSUFRemet");
  }

  if (TNode no = Filho(ANode, "IPI")) {
    TIPI& ipi = imposto.IPI;
    ipi.clEnq = Texto(no, "clEnq");
    ipi.CNPJProd = Texto(no, "CNPJProd");
    ipi.cSelo = Texto(no, "cSelo");
    ipi.qSelo = Inteiro(no, "qSelo");
    ipi.cEnq = Texto(no, "cEnq");
    // Without a sub-group the situation is the untaxed one of the document's direction.
    ipi.CST = NFe->Ide.tpNF == TTipoNFe::tnEntrada ? TqzdCstIpi::ipi53 : TqzdCstIpi::ipi03;
    if (TNode trib = Filho(no, "IPITrib")) {
      ipi.CST = Codigo(trib, "CST", TextToCSTIPI);
      ipi.vBC = Decimal(trib, "vBC");
      ipi.qUnid = Decimal(trib, "qUnid");
      ipi.vUnid = Decimal(trib, "vUnid");
      ipi.pIPI = Decimal(trib, "pIPI");
      ipi.vIPI = Decimal(trib, "vIPI");
    }
    if (TNode nt = Filho(no, "IPINT")) ipi.CST = Codigo(nt, "CST", TextToCSTIPI);
  }

  if (TNode no = Filho(ANode, "II")) {
    imposto.II.vBc = Decimal(no, "vBC");
    imposto.II.vDespAdu = Decimal(no, "vDespAdu");
    imposto.II.vII = Decimal(no, "vII");
    imposto.II.vIOF = Decimal(no, "vIOF");
  }

  // PIS and COFINS share one layout: the groups <tax>Aliq, <tax>Qtde, <tax>NT and <tax>Outr,
  // with the rate and the value named after the tax.
  auto lerPisCofins = [&](TNode no, const std::string& imposto, auto& g, auto cst, auto aliquota, auto valor) {
    if (TNode x = Filho(no, imposto + "Aliq")) {
      g.CST = Codigo(x, "CST", cst);
      g.vBC = Decimal(x, "vBC");
      g.*aliquota = Decimal(x, "p" + imposto);
      g.*valor = Decimal(x, "v" + imposto);
    }
    if (TNode x = Filho(no, imposto + "Qtde")) {
      g.CST = Codigo(x, "CST", cst);
      g.qBCProd = Decimal(x, "qBCProd");
      g.vAliqProd = Decimal(x, "vAliqProd");
      g.*valor = Decimal(x, "v" + imposto);
    }
    if (TNode x = Filho(no, imposto + "NT")) g.CST = Codigo(x, "CST", cst);
    if (TNode x = Filho(no, imposto + "Outr")) {
      g.CST = Codigo(x, "CST", cst);
      g.vBC = Decimal(x, "vBC");
      g.*aliquota = Decimal(x, "p" + imposto);
      g.qBCProd = Decimal(x, "qBCProd");
      g.vAliqProd = Decimal(x, "vAliqProd");
      g.*valor = Decimal(x, "v" + imposto);
    }
  };
  if (TNode no = Filho(ANode, "PIS"))
    lerPisCofins(no, "PIS", imposto.PIS, dfe::CodigoParaCSTPis, &TPIS::pPIS, &TPIS::vPIS);

  if (TNode no = Filho(ANode, "PISST")) {
    TPISST& st = imposto.PISST;
    st.vBc = Decimal(no, "vBC");
    st.pPis = Decimal(no, "pPIS");
    st.qBCProd = Decimal(no, "qBCProd");
    st.vAliqProd = Decimal(no, "vAliqProd");
    st.vPIS = Decimal(no, "vPIS");
    st.indSomaPISST = Codigo(no, "indSomaPISST", TextToIndSomaPISST);
  }

  if (TNode no = Filho(ANode, "COFINS"))
    lerPisCofins(no, "COFINS", imposto.COFINS, dfe::CodigoParaCSTCofins, &TCOFINS::pCOFINS, &TCOFINS::vCOFINS);

  if (TNode no = Filho(ANode, "COFINSST")) {
    TCOFINSST& st = imposto.COFINSST;
    st.vBC = Decimal(no, "vBC");
    st.pCOFINS = Decimal(no, "pCOFINS");
    st.qBCProd = Decimal(no, "qBCProd");
    st.vAliqProd = Decimal(no, "vAliqProd");
    st.vCOFINS = Decimal(no, "vCOFINS");
    st.indSomaCOFINSST = Codigo(no, "indSomaCOFINSST", TextToIndSomaCOFINSST);
  }

  if (TNode no = Filho(ANode, "ISSQN")) {
    TISSQN& iss = imposto.ISSQN;
    iss.vBC = Decimal(no, "vBC");
    iss.vAliq = Decimal(no, "vAliq");
    iss.vISSQN = Decimal(no, "vISSQN");
    iss.cMunFG = Inteiro(no, "cMunFG");
    iss.cListServ = Texto(no, "cListServ");
    iss.cSitTrib = Codigo(no, "cSitTrib", TextToCSitTribISSQN);
    iss.vDeducao = Decimal(no, "vDeducao");
    iss.vOutro = Decimal(no, "vOutro");
    iss.vDescIncond = Decimal(no, "vDescIncond");
    iss.vDescCond = Decimal(no, "vDescCond");
    // indISSRet is a field of the model only: the layout has no such element.
    iss.vISSRet = Decimal(no, "vISSRet");
    iss.indISS = Codigo(no, "indISS", TextToIndISS);
    iss.cServico = Texto(no, "cServico");
    iss.cMun = Inteiro(no, "cMun");
    iss.cPais = Inteiro(no, "cPais");
    iss.nProcesso = Texto(no, "nProcesso");
    iss.indIncentivo = Codigo(no, "indIncentivo", dfe::CodigoParaIndIncentivo);
  }

  LerIS(Filho(ANode, "IS"), imposto.ISel);
  LerIBSCBS(Filho(ANode, "IBSCBS"), imposto.IBSCBS);
}

// Every ICMS field is assigned from the group: what the group does not carry becomes empty,
// 0 or the code table's value for the empty code.
void TNFeXmlReader::LerGrupoICMS(TNode ANode, TICMS& ICMS) {
  ICMS.orig = Codigo(ANode, "orig", dfe::CodigoParaOrigemMercadoria);
  ICMS.CST = Codigo(ANode, "CST", dfe::CodigoParaCSTIcms);
  ICMS.CSOSN = Codigo(ANode, "CSOSN", dfe::CodigoParaCSOSNIcms);
  ICMS.modBC = Codigo(ANode, "modBC", TextToModBC);
  ICMS.modBCST = Codigo(ANode, "modBCST", TextToModBCST);
  ICMS.motDesICMS = Codigo(ANode, "motDesICMS", TextToMotDesICMS);
  ICMS.motDesICMSST = Codigo(ANode, "motDesICMSST", TextToMotDesICMS);
  ICMS.UFST = Texto(ANode, "UFST");
  ICMS.cBenefRBC = Texto(ANode, "cBenefRBC");
  for (const auto& [nome, campo] : kDecimaisICMS) ICMS.*campo = Decimal(ANode, nome);
  if (ICMS.pRedAdRem != Currency()) ICMS.motRedAdRem = Codigo(ANode, "motRedAdRem", TextToMotRedAdRem);
  const std::string deduz = Texto(ANode, "indDeduzDeson");
  ICMS.indDeduzDeson = deduz == "1"   ? TIndicadorEx::tieSim
                       : deduz == "0" ? TIndicadorEx::tieNao
                                      : TIndicadorEx::tieNenhum;
}

void TNFeXmlReader::LerIS(TNode ANode, TgIS& IS) {
  if (!ANode) return;
  IS.CSTIS = Texto(ANode, "CSTIS");
  IS.cClassTribIS = Texto(ANode, "cClassTribIS");
  IS.vBCIS = Decimal(ANode, "vBCIS");
  IS.pIS = Decimal(ANode, "pIS");
  IS.pISEspec = Decimal(ANode, "pISEspec");
  IS.uTrib = Texto(ANode, "uTrib");
  IS.qTrib = Decimal(ANode, "qTrib");
  IS.vIS = Decimal(ANode, "vIS");
}

}  // namespace orvo::nfe
