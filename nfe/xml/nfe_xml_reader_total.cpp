// nfe/xml/nfe_xml_reader_total.cpp — reading of the document totals: goods (ICMSTot),
// services (ISSQNtot), withheld taxes (retTrib), selective tax (ISTot), IBS/CBS (IBSCBSTot)
// and the document total vNFTot. The totals are taken as written, never recomputed.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "dfe/qzd_conversao.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_reader.h"

namespace orvo::nfe {

namespace {

using CampoICMSTot = std::pair<std::string_view, Currency TICMSTot::*>;
constexpr std::array<CampoICMSTot, 29> kCamposICMSTot{{
    {"vBC", &TICMSTot::vBC},
    {"vICMS", &TICMSTot::vICMS},
    {"vICMSDeson", &TICMSTot::vICMSDeson},
    {"vFCPUFDest", &TICMSTot::vFCPUFDest},
    {"vICMSUFDest", &TICMSTot::vICMSUFDest},
    {"vICMSUFRemet", &TICMSTot::vICMSUFRemet},
    {"vFCP", &TICMSTot::vFCP},
    {"vBCST", &TICMSTot::vBCST},
    {"vST", &TICMSTot::vST},
    {"vFCPST", &TICMSTot::vFCPST},
    {"vFCPSTRet", &TICMSTot::vFCPSTRet},
    {"qBCMono", &TICMSTot::qBCMono},
    {"vICMSMono", &TICMSTot::vICMSMono},
    {"qBCMonoReten", &TICMSTot::qBCMonoReten},
    {"vICMSMonoReten", &TICMSTot::vICMSMonoReten},
    {"qBCMonoRet", &TICMSTot::qBCMonoRet},
    {"vICMSMonoRet", &TICMSTot::vICMSMonoRet},
    {"vProd", &TICMSTot::vProd},
    {"vFrete", &TICMSTot::vFrete},
    {"vSeg", &TICMSTot::vSeg},
    {"vDesc", &TICMSTot::vDesc},
    {"vII", &TICMSTot::vII},
    {"vIPI", &TICMSTot::vIPI},
    {"vIPIDevol", &TICMSTot::vIPIDevol},
    {"vPIS", &TICMSTot::vPIS},
    {"vCOFINS", &TICMSTot::vCOFINS},
    {"vOutro", &TICMSTot::vOutro},
    {"vNF", &TICMSTot::vNF},
    {"vTotTrib", &TICMSTot::vTotTrib},
}};

}  // namespace

void TNFeXmlReader::LerTotal(TNode ANode) {
  if (!ANode) return;
  TTotal& total = NFe->Total;

  if (TNode no = Filho(ANode, "ICMSTot")) {
    for (const auto& [nome, campo] : kCamposICMSTot) total.ICMSTot.*campo = Decimal(no, nome);
  }

  if (TNode no = Filho(ANode, "ISSQNtot")) {
    TISSQNtot& iss = total.ISSQNtot;
    iss.vServ = Decimal(no, "vServ");
    iss.vBC = Decimal(no, "vBC");
    iss.vISS = Decimal(no, "vISS");
    iss.vPIS = Decimal(no, "vPIS");
    iss.vCOFINS = Decimal(no, "vCOFINS");
    if (Versao() >= 3.00) {
      iss.dCompet = Data(no, "dCompet");
      iss.vDeducao = Decimal(no, "vDeducao");
      iss.vOutro = Decimal(no, "vOutro");
      iss.vDescIncond = Decimal(no, "vDescIncond");
      iss.vDescCond = Decimal(no, "vDescCond");
      iss.vISSRet = Decimal(no, "vISSRet");
      // No regime written is the code "0", no special regime.
      iss.cRegTrib = Codigo(no, "cRegTrib", [](bool& ok, const std::string& regime) {
        return dfe::CodigoParaRegTribISSQN(ok, regime.empty() ? std::string_view("0") : std::string_view(regime));
      });
    }
  }

  if (TNode no = Filho(ANode, "retTrib")) {
    TretTrib& ret = total.retTrib;
    ret.vRetPIS = Decimal(no, "vRetPIS");
    ret.vRetCOFINS = Decimal(no, "vRetCOFINS");
    ret.vRetCSLL = Decimal(no, "vRetCSLL");
    ret.vBCIRRF = Decimal(no, "vBCIRRF");
    ret.vIRRF = Decimal(no, "vIRRF");
    ret.vBCRetPrev = Decimal(no, "vBCRetPrev");
    ret.vRetPrev = Decimal(no, "vRetPrev");
  }

  LerISTot(Filho(ANode, "ISTot"), total);
  LerIBSCBSTot(Filho(ANode, "IBSCBSTot"), total);
  total.vNFTot = Decimal(ANode, "vNFTot");
}

void TNFeXmlReader::LerISTot(TNode ANode, TTotal& Total) {
  if (!ANode) return;
  Total.ISTot.vIS = Decimal(ANode, "vIS");
}

void TNFeXmlReader::LerIBSCBSTot(TNode ANode, TTotal& Total) {
  if (!ANode) return;
  TIBSCBSTot& tot = Total.IBSCBSTot;
  tot.vBCIBSCBS = Decimal(ANode, "vBCIBSCBS");

  if (TNode no = Filho(ANode, "gIBS")) {
    TgIBSTot& ibs = tot.gIBS;
    if (TNode uf = Filho(no, "gIBSUF")) {
      ibs.gIBSUFTot.vDif = Decimal(uf, "vDif");
      ibs.gIBSUFTot.vDevTrib = Decimal(uf, "vDevTrib");
      ibs.gIBSUFTot.vIBSUF = Decimal(uf, "vIBSUF");
    }
    if (TNode mun = Filho(no, "gIBSMun")) {
      ibs.gIBSMunTot.vDif = Decimal(mun, "vDif");
      ibs.gIBSMunTot.vDevTrib = Decimal(mun, "vDevTrib");
      ibs.gIBSMunTot.vIBSMun = Decimal(mun, "vIBSMun");
    }
    ibs.vIBS = Decimal(no, "vIBS");
    ibs.vCredPres = Decimal(no, "vCredPres");
    ibs.vCredPresCondSus = Decimal(no, "vCredPresCondSus");
  }

  if (TNode no = Filho(ANode, "gCBS")) {
    TgCBSTot& cbs = tot.gCBS;
    cbs.vDif = Decimal(no, "vDif");
    cbs.vDevTrib = Decimal(no, "vDevTrib");
    cbs.vCBS = Decimal(no, "vCBS");
    cbs.vCredPres = Decimal(no, "vCredPres");
    cbs.vCredPresCondSus = Decimal(no, "vCredPresCondSus");
  }

  if (TNode no = Filho(ANode, "gMono")) {
    TgMono& mono = tot.gMono;
    mono.vIBSMono = Decimal(no, "vIBSMono");
    mono.vCBSMono = Decimal(no, "vCBSMono");
    mono.vIBSMonoReten = Decimal(no, "vIBSMonoReten");
    mono.vCBSMonoReten = Decimal(no, "vCBSMonoReten");
    mono.vIBSMonoRet = Decimal(no, "vIBSMonoRet");
    mono.vCBSMonoRet = Decimal(no, "vCBSMonoRet");
  }

  if (TNode no = Filho(ANode, "gEstornoCred")) {
    tot.gEstornoCred.vIBSEstCred = Decimal(no, "vIBSEstCred");
    tot.gEstornoCred.vCBSEstCred = Decimal(no, "vCBSEstCred");
  }
}

}  // namespace orvo::nfe
