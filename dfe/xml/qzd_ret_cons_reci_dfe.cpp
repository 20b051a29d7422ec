#include "dfe/xml/qzd_ret_cons_reci_dfe.h"

#include "dfe/qzd_conversao.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

TProtDFeCollectionItem* TProtDFeCollection::New() {
  auto item = std::make_unique<TProtDFeCollectionItem>();
  TProtDFeCollectionItem* p = item.get();
  Add(std::move(item));
  return p;
}

bool TRetConsReciDFe::LerXML() {
  using enum TOrvoTipoCampo;
  const auto texto = [this](std::string_view tag) { return rtl::VarToStr(Leitor.rCampo(tcStr, tag)); };
  const auto inteiro = [this](std::string_view tag) {
    return static_cast<int32_t>(rtl::VarToInt64(Leitor.rCampo(tcInt, tag)));
  };
  const auto ambiente = [&]() {
    bool ok = false;
    return CodigoParaTipoAmbiente(ok, texto("tpAmb"));
  };
  try {
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, "retConsReci" + FtagGrupoMsg).empty()) return false;
    versao = rtl::VarToStr(Leitor.rAtributo("versao"));
    tpAmb = ambiente();
    verAplic = texto("verAplic");
    nRec = texto("nRec");
    cStat = inteiro("cStat");
    xMotivo = texto("xMotivo");
    cUF = inteiro("cUF");
    cMsg = inteiro("cMsg");
    xMsg = texto("xMsg");
    if (cStat == 104) {
      for (int i = 1;; ++i) {
        const std::string prot = Leitor.rExtrai(1, "prot" + FtagGrupoMsg, "", i);
        if (prot.empty()) break;
        TProtDFeCollectionItem& item = *FProtDFe.New();
        item.XMLprotDFe = prot;
        if (Leitor.rExtrai(2, "infProt").empty()) continue;
        item.Id = rtl::VarToStr(Leitor.rAtributo("Id="));
        item.tpAmb = ambiente();
        item.verAplic = texto("verAplic");
        item.chDFe = texto("ch" + FtagGrupoMsg);
        item.dhRecbto = rtl::VarToDateTime(Leitor.rCampo(tcDatHor, "dhRecbto"));
        item.nProt = texto("nProt");
        item.digVal = texto("digVal");
        item.cStat = inteiro("cStat");
        item.xMotivo = texto("xMotivo");
        item.cMSg = inteiro("cMsg");
        item.xMsg = texto("xMsg");
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo::dfe
