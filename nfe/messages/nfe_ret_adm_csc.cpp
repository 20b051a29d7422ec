#include "nfe/messages/nfe_ret_adm_csc.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"

namespace orvo::nfe {

using dfe::TOrvoXmlNode;
using namespace dfe::resposta;

bool TRetAdmCSCNFCe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return true;
    versao = Atributo(raiz, "versao");
    tpAmb = Ambiente(raiz);
    indOP = Codigo(raiz, "indOp", [](bool& certo, const std::string& t) { return TextToIndOp(certo, t); });
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    dadosCsc.Clear();
    for (const TOrvoXmlNode* dados : raiz->Childrens().FindAllAnyNs("dadosCsc")) {
      TRetdadosCscCollectionItem* item = dadosCsc.New();
      item->idCsc = Inteiro(dados, "idCsc");
      item->codigoCsc = Texto(dados, "codigoCsc");
    }
    return true;
  });
}

}  // namespace orvo::nfe
