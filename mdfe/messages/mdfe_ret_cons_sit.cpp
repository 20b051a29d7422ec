#include "mdfe/messages/mdfe_ret_cons_sit.h"

#include "dfe/dfe_conversao.h"
#include "dfe/exceptions.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"

namespace orvo::mdfe {

using dfe::TOrvoXmlNode;
using namespace dfe::resposta;

TRetConsSitMDFe::TRetConsSitMDFe(const std::string& Versao)
    : protMDFe(Versao, std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe") {}

namespace {

// Authorised, cancelled and closed MDF-e carry their authorisation protocol.
bool StatusComProtocolo(int32_t cStat) { return cStat == 100 || cStat == 101 || cStat == 132; }

void LerProtocolo(const TOrvoXmlNode* inf, dfe::TProcDFe& p) {
  p.tpAmb = AmbienteExigido(inf);
  p.verAplic = Texto(inf, "verAplic");
  p.chDFe = Texto(inf, "chMDFe");
  p.dhRecbto = DataHora(inf, "dhRecbto");
  p.nProt = Texto(inf, "nProt");
  p.digVal = Texto(inf, "digVal");
  p.cStat = Inteiro(inf, "cStat");
  p.xMotivo = Texto(inf, "xMotivo");
  if (const TOrvoXmlNode* fisco = Filho(inf, "infFisco")) {
    p.cMsg = Inteiro(fisco, "cMsg");
    p.xMsg = Texto(fisco, "xMsg");
  }
  ExigirProtocoloDeAutorizacao(inf, p.cStat, p.nProt);
}

void LerInfraestrutura(const TOrvoXmlNode* no, TProcInfraSA& p) {
  p.nProtDTe = Texto(no, "nProtDTe");
  p.dhProt = DataHora(no, "dhProt");
}

}  // namespace

bool TRetConsSitMDFe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return false;
    versao = Atributo(raiz, "versao");
    verAplic = Texto(raiz, "verAplic");
    tpAmb = AmbienteExigido(raiz);
    cUF = Inteiro(raiz, "cUF");
    cStat = Inteiro(raiz, "cStat");
    xMotivo = Texto(raiz, "xMotivo");
    chMDFe = Texto(raiz, "chMDFe");
    chMDFeDoProtocolo = Texto(Filho(Filho(raiz, "protMDFe"), "infProt"), "chMDFe");

    const TOrvoXmlNode* prot = StatusComProtocolo(cStat) ? Filho(raiz, "protMDFe") : nullptr;
    if (prot) {
      XMLprotMDFe = prot->OuterXml();
      if (const TOrvoXmlNode* inf = Filho(prot, "infProt")) LerProtocolo(inf, protMDFe);
    }
    // The layout places procInfraSA beside protMDFe, at the root; older replies nest it in
    // protMDFe.
    if (const TOrvoXmlNode* infra = Filho(raiz, "procInfraSA"))
      LerInfraestrutura(infra, procInfraSA);
    else if (const TOrvoXmlNode* aninhado = Filho(prot, "procInfraSA"))
      LerInfraestrutura(aninhado, procInfraSA);

    procEventoMDFe.Clear();
    for (const TOrvoXmlNode* proc : raiz->Childrens().FindAllAnyNs("procEventoMDFe")) {
      TRetEventoMDFe& evento = procEventoMDFe.New()->RetEventoMDFe;
      // Each processed event is read on its own: one that does not read makes the reply unreadable,
      // naming its field, rather than list a half-read event.
      evento.XmlRetorno = proc->OuterXml();
      evento.XML = evento.XmlRetorno;
      if (!evento.LerXml()) throw dfe::EOrvoDFeException(CausaDaFalha());
    }
    return true;
  });
}

}  // namespace orvo::mdfe
