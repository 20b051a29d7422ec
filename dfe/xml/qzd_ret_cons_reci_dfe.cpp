#include "dfe/xml/qzd_ret_cons_reci_dfe.h"

#include "dfe/xml/campos_do_leitor.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

TProtDFeCollectionItem* TProtDFeCollection::New() {
  auto item = std::make_unique<TProtDFeCollectionItem>();
  TProtDFeCollectionItem* p = item.get();
  Add(std::move(item));
  return p;
}

bool TRetConsReciDFe::LerXML() {
  using namespace resposta;
  return LerSemExcecao([this] {
    Leitor.Grupo = Leitor.Arquivo;
    if (Leitor.rExtrai(1, "retConsReci" + FtagGrupoMsg).empty()) return false;
    versao = rtl::VarToStr(Leitor.rAtributo("versao"));
    tpAmb = Ambiente(Leitor);
    verAplic = Texto(Leitor, "verAplic");
    nRec = Texto(Leitor, "nRec");
    cStat = Inteiro(Leitor, "cStat");
    xMotivo = Texto(Leitor, "xMotivo");
    cUF = Inteiro(Leitor, "cUF");
    cMsg = Inteiro(Leitor, "cMsg");
    xMsg = Texto(Leitor, "xMsg");
    if (cStat == 104) {
      for (int i = 1;; ++i) {
        const std::string prot = Leitor.rExtrai(1, "prot" + FtagGrupoMsg, "", i);
        if (prot.empty()) break;
        TProtDFeCollectionItem& item = *FProtDFe.New();
        item.XMLprotDFe = prot;
        // A protocol names the document it decides by its key: one without it is no reply to read.
        if (Leitor.rExtrai(2, "infProt").empty()) {
          Leitor.Grupo = prot;
          CampoInvalidoDoLeitor(Leitor, "infProt", "");
        }
        item.Id = rtl::VarToStr(Leitor.rAtributo("Id="));
        item.tpAmb = Ambiente(Leitor);
        item.verAplic = Texto(Leitor, "verAplic");
        item.chDFe = Texto(Leitor, "ch" + FtagGrupoMsg);
        if (item.chDFe.size() != 44 || !foundation::ContemSoDigitos(item.chDFe))
          CampoInvalidoDoLeitor(Leitor, "ch" + FtagGrupoMsg, item.chDFe);
        item.dhRecbto = DataHora(Leitor, "dhRecbto");
        item.nProt = Texto(Leitor, "nProt");
        item.digVal = Texto(Leitor, "digVal");
        item.cStat = Inteiro(Leitor, "cStat");
        item.xMotivo = Texto(Leitor, "xMotivo");
        item.cMSg = Inteiro(Leitor, "cMsg");
        item.xMsg = Texto(Leitor, "xMsg");
        ExigirProtocoloDeAutorizacao(Leitor, item.cStat, item.nProt);
      }
    }
    return true;
  });
}

}  // namespace orvo::dfe
