#include "cte/messages/cte_ret_cons_sit.h"

#include "cte/xml/cte_xml_writer.h"
#include "dfe/dfe_conversao.h"
#include "dfe/exceptions.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"

namespace orvo::cte {

using dfe::TOrvoXmlNode;
using namespace dfe::resposta;

TRetConsSitCTe::TRetConsSitCTe(const std::string& Versao)
    : protCTe(Versao, std::string("xmlns=\"") + kNamespaceCTe + "\"", "cteProc", "CTe") {}

namespace {

// Authorised and cancelled CT-e (also after a processed batch) carry their protocol.
bool StatusComProtocolo(int32_t cStat) {
  return cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
}
bool StatusDeCancelamento(int32_t cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

void LerProtocolo(const TOrvoXmlNode* inf, dfe::TProcDFe& p) {
  p.tpAmb = AmbienteExigido(inf);
  p.verAplic = Texto(inf, "verAplic");
  p.chDFe = Texto(inf, "chCTe");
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

void LerCancelamento(const TOrvoXmlNode* inf, TRetCancCTe& c) {
  c.tpAmb = Ambiente(inf);
  c.verAplic = Texto(inf, "verAplic");
  c.cStat = Inteiro(inf, "cStat");
  c.xMotivo = Texto(inf, "xMotivo");
  c.cUF = Inteiro(inf, "cUF");
  c.chCTe = Texto(inf, "chCTe");
  c.dhRecbto = DataHora(inf, "dhRecbto");
  c.nProt = Texto(inf, "nProt");
}

}  // namespace

bool TRetConsSitCTe::LerXml() {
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
    chCTe = Texto(raiz, "chCTe");
    chCTeDoProtocolo = Texto(Filho(Filho(raiz, "protCTe"), "infProt"), "chCTe");

    if (const TOrvoXmlNode* prot = StatusComProtocolo(cStat) ? Filho(raiz, "protCTe") : nullptr) {
      XMLprotCTe = prot->OuterXml();
      if (const TOrvoXmlNode* inf = Filho(prot, "infProt")) LerProtocolo(inf, protCTe);
    }
    retCancCTe.cStat = 0;
    if (const TOrvoXmlNode* canc = StatusDeCancelamento(cStat) ? Filho(raiz, "infCanc") : nullptr)
      LerCancelamento(canc, retCancCTe);

    procEventoCTe.Clear();
    for (const TOrvoXmlNode* proc : raiz->Childrens().FindAllAnyNs("procEventoCTe")) {
      TRetEventoCTe& evento = procEventoCTe.New()->RetEventoCTe;
      // The layout wraps each processed event in an element of the same name; older replies
      // carry it bare. Each is read on its own; one that does not read makes the reply
      // unreadable, naming its field, rather than list a half-read event.
      if (const TOrvoXmlNode* interno = Filho(proc, "procEventoCTe")) proc = interno;
      evento.XmlRetorno = proc->OuterXml();
      evento.XML = evento.XmlRetorno;
      if (!evento.LerXml()) throw dfe::EOrvoDFeException(CausaDaFalha());
    }
    return true;
  });
}

}  // namespace orvo::cte
