#include "mdfe/messages/mdfe_ret_cons_nao_enc.h"

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"

namespace orvo::mdfe {

using dfe::TOrvoXmlNode;
using namespace dfe::resposta;

bool TRetConsMDFeNaoEnc::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return true;
    versao = Atributo(raiz, "versao");
    verAplic = Texto(raiz, "verAplic");
    tpAmb = AmbienteExigido(raiz);
    cUF = Inteiro(raiz, "cUF");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    InfMDFe.Clear();
    // The open MDF-e are taken by their element name as written.
    for (const TOrvoXmlNode* inf : raiz->Childrens().FindAll("infMDFe")) {
      TRetInfMDFeCollectionItem* item = InfMDFe.New();
      item->chMDFe = Texto(inf, "chMDFe");
      item->nProt = Texto(inf, "nProt");
    }
    return true;
  });
}

}  // namespace orvo::mdfe
