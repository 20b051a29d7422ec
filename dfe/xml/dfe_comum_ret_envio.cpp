#include "dfe/xml/dfe_comum_ret_envio.h"

#include "dfe/xml/leitura_de_resposta.h"

namespace orvo::dfe {

using namespace resposta;

bool TretEnvDFe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    versao = Atributo(raiz, "versao");
    tpAmb = AmbienteExigido(raiz);
    cUF = Inteiro(raiz, "cUF");
    verAplic = Texto(raiz, "verAplic");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    if (const TOrvoXmlNode* rec = Filho(raiz, "infRec")) {
      infRec.nRec = Texto(rec, "nRec");
      infRec.dhRecbto = DataHora(rec, "dhRecbto");
      // The NF-e reply carries the reception time beside infRec, the CT-e and MDF-e ones in it.
      if (infRec.dhRecbto == 0) infRec.dhRecbto = DataHora(raiz, "dhRecbto");
      infRec.tMed = Inteiro(rec, "tMed");
    }
    return true;
  });
}

}  // namespace orvo::dfe
