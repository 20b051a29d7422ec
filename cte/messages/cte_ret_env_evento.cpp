#include "cte/messages/cte_ret_env_evento.h"

#include "cte/messages/cte_evento_leitura.h"
#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"

namespace orvo::cte {

namespace {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using namespace dfe::resposta;

// The environment code of the element's tpAmb: "1" or "2", anything else (an absent code
// included) raises.
TOrvoTipoAmbiente AmbienteEstrito(const TOrvoXmlNode* no) { return AmbienteExigido(no); }

}  // namespace

bool TRetEventoCTe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return true;
    // One reply element; the envelope keeps the status of the last one read.
    const auto lerResposta = [&](const TOrvoXmlNode* inf) {
      TRetInfEvento& r = retEvento.New()->RetInfEvento;
      r.XML = inf->OuterXml();
      r.Id = Atributo(inf, "Id");
      r.tpAmb = AmbienteEstrito(inf);
      r.verAplic = Texto(inf, "verAplic");
      r.cOrgao = Inteiro(inf, "cOrgao");
      r.cStat = Inteiro(inf, "cStat");
      r.xMotivo = Texto(inf, "xMotivo");
      r.chCTe = Texto(inf, "chCTe");
      r.tpEvento = CodigoDeEvento(inf, "tpEvento", teNaoMapeado,
                                  [](bool& certo, const std::string& t) { return TextoParaTipoEventoCTe(certo, t); });
      r.xEvento = Texto(inf, "xEvento");
      r.nSeqEvento = Inteiro(inf, "nSeqEvento");
      r.CNPJDest = Texto(inf, "CNPJDest");
      r.dhRegEvento = DataHora(inf, "dhRegEvento");
      r.nProt = Texto(inf, "nProt");
      tpAmb = r.tpAmb;
      cStat = r.cStat;
      xMotivo = r.xMotivo;
    };
    const auto lerRespostas = [&](const TOrvoXmlNode* ret) {
      for (const TOrvoXmlNode* inf : ret->Childrens().FindAllAnyNs("infEvento")) lerResposta(inf);
    };
    const auto lerPedido = [&](const TOrvoXmlNode* evento) {
      dfe::LerAssinaturaXml(Filho(evento, "Signature"), signature);
      LerInfEventoCTe(Filho(evento, "infEvento"), InfEvento);
    };

    const std::string_view nome = raiz->LocalNameView();
    if (nome == "procEventoCTe") {
      versao = Atributo(raiz, "versao");
      const TOrvoXmlNode* evento = Filho(raiz, "eventoCTe");
      if (!evento) evento = Filho(raiz, "evento");
      if (evento) lerPedido(evento);
      if (const TOrvoXmlNode* ret = Filho(raiz, "retEventoCTe")) lerRespostas(ret);
    } else if (nome == "retEventoCTe") {
      lerRespostas(raiz);
    } else if (nome == "eventoCTe" || nome == "evento") {
      lerPedido(raiz);
    }
    return true;
  });
}

}  // namespace orvo::cte
