#include "nfe/messages/nfe_ret_inut.h"

#include "dfe/xml/xml_base.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"

namespace orvo::nfe {

using dfe::TOrvoXmlNode;
using namespace dfe::resposta;

bool TRetInutNFe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return true;
    versao = Atributo(raiz, "versao");
    const TOrvoXmlNode* resposta = Filho(raiz, "retInutNFe");
    const TOrvoXmlNode* inf = Filho(resposta ? resposta : raiz, "infInut");
    if (!inf) return true;
    Id = Atributo(inf, "Id");
    tpAmb = Ambiente(inf);
    verAplic = Texto(inf, "verAplic");
    cStat = Inteiro(inf, "cStat");
    xMotivo = Texto(inf, "xMotivo");
    cUF = Inteiro(inf, "cUF");
    ano = Inteiro(inf, "ano");
    CNPJ = dfe::CNPJouCPFDoNo(inf);
    Modelo = Inteiro(inf, "mod");
    Serie = Inteiro(inf, "serie");
    nNFIni = Inteiro(inf, "nNFIni");
    nNFFin = Inteiro(inf, "nNFFin");
    dhRecbto = DataHora(inf, "dhRecbto");
    nProt = Texto(inf, "nProt");
    xJust = Texto(inf, "xJust");
    return true;
  });
}

}  // namespace orvo::nfe
