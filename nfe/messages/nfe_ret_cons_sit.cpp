#include "nfe/messages/nfe_ret_cons_sit.h"

#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"

namespace orvo::nfe {

using dfe::TOrvoXmlNode;
using namespace dfe::resposta;

TRetConsSitNFe::TRetConsSitNFe(const std::string& Versao) { protNFe.Versao = Versao; }

namespace {

bool StatusComProtocolo(int cStat) {
  return cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
}
bool StatusDeCancelada(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

void LerProtocolo(const TOrvoXmlNode* inf, TProcNFe& p) {
  p.tpAmb = Ambiente(inf);
  p.verAplic = Texto(inf, "verAplic");
  p.chNFe = Texto(inf, "chNFe");
  p.dhRecbto = DataHora(inf, "dhRecbto");
  p.dhRecbtoFuso = foundation::FusoHorarioDoTexto(Texto(inf, "dhRecbto"));
  p.nProt = Texto(inf, "nProt");
  p.digVal = Texto(inf, "digVal");
  p.cStat = Inteiro(inf, "cStat");
  p.xMotivo = Texto(inf, "xMotivo");
  p.cMsg = Inteiro(inf, "cMsg");
  p.xMsg = Texto(inf, "xMsg");
  ExigirProtocoloDeAutorizacao(inf, p.cStat, p.nProt);
}

void LerCancelamento(const TOrvoXmlNode* inf, TRetCancNFe& c) {
  c.tpAmb = Ambiente(inf);
  c.verAplic = Texto(inf, "verAplic");
  c.cStat = Inteiro(inf, "cStat");
  c.xMotivo = Texto(inf, "xMotivo");
  c.cUF = Inteiro(inf, "cUF");
  c.chNFE = Texto(inf, "chNFe");
  c.dhRecbto = DataHora(inf, "dhRecbto");
  c.nProt = Texto(inf, "nProt");
}

}  // namespace

bool TRetConsSitNFe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return false;
    versao = Atributo(raiz, "versao");
    verAplic = Texto(raiz, "verAplic");
    tpAmb = Ambiente(raiz);
    cUF = Inteiro(raiz, "cUF");
    nRec = Texto(raiz, "nRec");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    dhRecbto = DataHora(raiz, "dhRecbto");
    chNfe = Texto(raiz, "chNFe");

    if (const TOrvoXmlNode* prot = Filho(raiz, "protNFe"); prot && StatusComProtocolo(cStat)) {
      XMLprotNFe = prot->OuterXml();
      if (const TOrvoXmlNode* inf = Filho(prot, "infProt")) LerProtocolo(inf, protNFe);
    }

    retCancNFe.cStat = 0;
    if (const TOrvoXmlNode* inf = Filho(Filho(raiz, "retCancNFe"), "infCanc"); inf && StatusDeCancelada(cStat))
      LerCancelamento(inf, retCancNFe);

    procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
    for (const TOrvoXmlNode* proc : raiz->Childrens().FindAllAnyNs("procEventoNFe")) {
      TRetEventoNFe& evento = procEventoNFe->New()->RetEventoNFe;
      // Each processed event is read on its own: one that does not read makes the reply unreadable,
      // naming its field, rather than list a half-read event.
      evento.XmlRetorno = proc->OuterXml();
      evento.XML = evento.XmlRetorno;
      if (!evento.LerXml()) throw dfe::EOrvoDFeException(CausaDaFalha());
    }
    return true;
  });
}

}  // namespace orvo::nfe
