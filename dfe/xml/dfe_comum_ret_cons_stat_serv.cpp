#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"

#include "dfe/xml/leitura_de_no.h"

namespace orvo::dfe {

bool TRetConsStatServ::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    TOrvoXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TOrvoXmlNode* raiz = doc.Root();
    versao = atributo_de(raiz, "versao");
    tpAmb = TextoParaTipoAmbiente(texto_de(raiz, "tpAmb"));
    verAplic = texto_de(raiz, "verAplic");
    cStat = inteiro_de(raiz, "cStat");
    xMotivo = texto_de(raiz, "xMotivo");
    cUF = inteiro_de(raiz, "cUF");
    dhRecbto = data_de(raiz, "dhRecbto");
    tMed = inteiro_de(raiz, "tMed");
    dhRetorno = data_de(raiz, "dhRetorno");
    xObs = texto_de(raiz, "xObs");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo::dfe
