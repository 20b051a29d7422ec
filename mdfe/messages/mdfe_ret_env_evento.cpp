#include "mdfe/messages/mdfe_ret_env_evento.h"

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"

namespace orvo::mdfe {

namespace {

using dfe::TOrvoXmlNode;
using dfe::TOrvoXmlNodeArray;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using namespace dfe::resposta;

// The environment code of the element's tpAmb: "1" or "2", anything else (an absent code
// included) raises.
TOrvoTipoAmbiente AmbienteEstrito(const TOrvoXmlNode* no) { return AmbienteExigido(no); }

// The group element of the event type's details; empty for a type without one.
std::string_view GrupoDoTipo(TOrvoTipoEvento tipo) {
  switch (tipo) {
    case teCancelamento: return "evCancMDFe";
    case teEncerramento: return "evEncMDFe";
    case teInclusaoCondutor: return "evIncCondutorMDFe";
    case teInclusaoDFe: return "evIncDFeMDFe";
    case tePagamentoOperacao: return "evPagtoOperMDFe";
    case teConfirmaServMDFe: return "evConfirmaServMDFe";
    case teAlteracaoPagtoServMDFe: return "evAlteracaoPagtoServMDFe";
    default: return {};
  }
}

// The repeated groups of the details are taken by their name as written.
TOrvoXmlNodeArray Repetidos(const TOrvoXmlNode* pai, std::string_view tag) { return pai->Childrens().FindAll(tag); }

void LerPagamento(const TOrvoXmlNode* g, TinfPagCollectionItem& pag) {
  bool ok = false;
  pag.xNome = Texto(g, "xNome");
  pag.idEstrangeiro = Texto(g, "idEstrangeiro");
  pag.CNPJCPF = Texto(g, "CNPJ");
  if (pag.CNPJCPF.empty()) pag.CNPJCPF = Texto(g, "CPF");
  pag.vContrato = Decimal(g, "vContrato");
  pag.indPag = TextoParaIndPag(ok, Texto(g, "indPag"));
  pag.vAdiant = Decimal(g, "vAdiant");
  if (const std::string t = Texto(g, "indAntecipaAdiant"); !t.empty())
    pag.indAntecipaAdiant = dfe::TextoParaIndicador(t);
  pag.tpAntecip = TextoParaTpAntecip(ok, Texto(g, "tpAntecip"));
  for (const TOrvoXmlNode* c : Repetidos(g, "Comp")) {
    TCompCollectionItem* comp = pag.Comp.New();
    comp->tpComp = TextoParaComp(ok, Texto(c, "tpComp"));
    comp->vComp = Decimal(c, "vComp");
    comp->xComp = Texto(c, "xComp");
  }
  // The instalments count only for a payment in instalments.
  if (pag.indPag == TIndPag::ipPrazo) {
    for (const TOrvoXmlNode* p : Repetidos(g, "infPrazo")) {
      TInfPrazoCollectionItem* prazo = pag.infPrazo.New();
      prazo->nParcela = Inteiro(p, "nParcela");
      prazo->dVenc = DataHora(p, "dVenc", tcDat);
      prazo->vParcela = Decimal(p, "vParcela");
    }
  }
  if (const TOrvoXmlNode* banco = Filho(g, "infBanc")) {
    pag.infBanc.PIX = Texto(banco, "PIX");
    pag.infBanc.CNPJIPEF = Texto(banco, "CNPJIPEF");
    pag.infBanc.codBanco = Texto(banco, "codBanco");
    pag.infBanc.codAgencia = Texto(banco, "codAgencia");
  }
}

void LerDetalhe(const TOrvoXmlNode* g, TDetEvento& d) {
  d.descEvento = Texto(g, "descEvento");
  d.nProt = Texto(g, "nProt");
  d.dtEnc = DataHora(g, "dtEnc", tcDat);
  d.cUF = Inteiro(g, "cUF");
  d.cMun = Inteiro(g, "cMun");
  d.xJust = Texto(g, "xJust");
  if (const TOrvoXmlNode* condutor = Filho(g, "condutor")) {
    d.xNome = Texto(condutor, "xNome");
    d.CPF = Texto(condutor, "CPF");
  }
  if (Texto(g, "indEncPorTerceiro") == "1") d.indEncPorTerceiro = TIndicador::tiSim;
  d.cMunCarrega = Inteiro(g, "cMunCarrega");
  d.xMunCarrega = Texto(g, "xMunCarrega");
  if (const TOrvoXmlNode* viagens = Filho(g, "infViagens")) {
    d.infViagens.qtdViagens = Inteiro(viagens, "qtdViagens");
    d.infViagens.nroViagem = Inteiro(viagens, "nroViagem");
  }
  for (const TOrvoXmlNode* doc : Repetidos(g, "infDoc")) {
    TInfDocCollectionItem* item = d.infDoc.New();
    item->cMunDescarga = Inteiro(doc, "cMunDescarga");
    item->xMunDescarga = Texto(doc, "xMunDescarga");
    item->chNFe = Texto(doc, "chNFe");
  }
  for (const TOrvoXmlNode* pag : Repetidos(g, "infPag")) LerPagamento(pag, *d.infPag.New());
}

void LerEvento(const TOrvoXmlNode* inf, TInfEvento& e) {
  if (!inf) return;
  bool ok = false;
  e.Id = Atributo(inf, "Id");
  e.SetcOrgao(Inteiro(inf, "cOrgao"));
  e.tpAmb = AmbienteEstrito(inf);
  e.CNPJCPF = Texto(inf, "CNPJ");
  if (!Filho(inf, "CNPJ")) e.CNPJCPF = Texto(inf, "CPF");
  e.chMDFe = Texto(inf, "chMDFe");
  e.dhEvento = DataHora(inf, "dhEvento");
  e.dhEventoFuso = foundation::FusoHorarioDoTexto(Texto(inf, "dhEvento"));
  e.tpEvento = TextoParaTipoEventoMDFe(ok, Texto(inf, "tpEvento"));
  e.nSeqEvento = Inteiro(inf, "nSeqEvento");
  e.versaoEvento = Texto(inf, "verEvento");
  const TOrvoXmlNode* det = Filho(inf, "detEvento");
  if (!det) return;
  e.versaoEvento = Atributo(det, "versaoEvento");
  const std::string_view grupo = GrupoDoTipo(e.tpEvento);
  if (const TOrvoXmlNode* g = grupo.empty() ? nullptr : Filho(det, grupo)) LerDetalhe(g, e.detEvento);
}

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
      r.tpEvento = Codigo(inf, "tpEvento",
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
      LerEvento(Filho(evento, "infEvento"), InfEvento);
      dfe::LerAssinaturaXml(Filho(evento, "Signature"), signature);
      if (const TOrvoXmlNode* ret = Filho(raiz, "retEventoMDFe")) lerRespostas(ret);
    } else if (nome == "retEventoMDFe") {
      lerRespostas(raiz);
    } else if (nome == "eventoMDFe" || nome == "evento") {
      LerEvento(Filho(raiz, "infEvento"), InfEvento);
    }
    return true;
  });
}

}  // namespace orvo::mdfe
