#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"

#include "dfe/xml/leitura_de_resposta.h"

namespace orvo::dfe {

using namespace resposta;

bool TRetConsStatServ::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    versao = Atributo(raiz, "versao");
    tpAmb = AmbienteExigido(raiz);
    verAplic = Texto(raiz, "verAplic");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    cUF = Inteiro(raiz, "cUF");
    dhRecbto = DataHora(raiz, "dhRecbto");
    tMed = Inteiro(raiz, "tMed");
    dhRetorno = DataHora(raiz, "dhRetorno");
    xObs = Texto(raiz, "xObs");
    return true;
  });
}

}  // namespace orvo::dfe
