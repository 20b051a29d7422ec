#include "mdfe/messages/mdfe_ret_env_evento.h"

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "mdfe/messages/mdfe_evento_leitura.h"

namespace orvo::mdfe {

namespace {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using namespace dfe::resposta;

// The environment code of the element's tpAmb: "1" or "2", anything else (an absent code
// included) raises.
TOrvoTipoAmbiente AmbienteEstrito(const TOrvoXmlNode* no) { return AmbienteExigido(no); }

}  // namespace

bool TRetEventoMDFe::LerXml() {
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
      r.chMDFe = Texto(inf, "chMDFe");
      r.tpEvento = CodigoDeEvento(inf, "tpEvento", teNaoMapeado,
                                  [](bool& certo, const std::string& t) { return TextoParaTipoEventoMDFe(certo, t); });
      r.xEvento = Texto(inf, "xEvento");
      r.nSeqEvento = Inteiro(inf, "nSeqEvento");
      r.dhRegEvento = DataHora(inf, "dhRegEvento");
      r.nProt = Texto(inf, "nProt");
      tpAmb = r.tpAmb;
      cStat = r.cStat;
      xMotivo = r.xMotivo;
    };
    const auto lerRespostas = [&](const TOrvoXmlNode* ret) {
      for (const TOrvoXmlNode* inf : ret->Childrens().FindAllAnyNs("infEvento")) lerResposta(inf);
    };

    const std::string_view nome = raiz->LocalNameView();
    if (nome == "procEventoMDFe") {
      versao = Atributo(raiz, "versao");
      const TOrvoXmlNode* evento = Filho(raiz, "eventoMDFe");
      if (!evento) evento = Filho(raiz, "evento");
      if (!evento) throw dfe::EOrvoXmlException("Elemento eventoMDFe não encontrado");
      LerInfEventoMDFe(Filho(evento, "infEvento"), InfEvento);
      dfe::LerAssinaturaXml(Filho(evento, "Signature"), signature);
      if (const TOrvoXmlNode* ret = Filho(raiz, "retEventoMDFe")) lerRespostas(ret);
    } else if (nome == "retEventoMDFe") {
      lerRespostas(raiz);
    } else if (nome == "eventoMDFe" || nome == "evento") {
      LerInfEventoMDFe(Filho(raiz, "infEvento"), InfEvento);
    }
    return true;
  });
}

}  // namespace orvo::mdfe
