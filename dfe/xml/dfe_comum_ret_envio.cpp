#include "dfe/xml/dfe_comum_ret_envio.h"

#include "dfe/xml/leitura_de_no.h"

namespace orvo::dfe {

bool TretEnvDFe::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    TOrvoXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TOrvoXmlNode* raiz = doc.Root();
    versao = atributo_de(raiz, "versao");
    tpAmb = TextoParaTipoAmbiente(texto_de(raiz, "tpAmb"));
    cUF = inteiro_de(raiz, "cUF");
    verAplic = texto_de(raiz, "verAplic");
    cStat = inteiro_de(raiz, "cStat");
    xMotivo = texto_de(raiz, "xMotivo");
    if (const TOrvoXmlNode* rec = filho_de(raiz, "infRec")) {
      infRec.nRec = texto_de(rec, "nRec");
      infRec.dhRecbto = data_de(rec, "dhRecbto");
      infRec.tMed = inteiro_de(rec, "tMed");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace orvo::dfe
