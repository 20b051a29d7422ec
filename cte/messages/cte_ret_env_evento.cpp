#include "cte/messages/cte_ret_env_evento.h"

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/integer_text.h"

namespace orvo::cte {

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
    case teCCe: return "evCCeCTe";
    case teCancelamento: return "evCancCTe";
    case teEPEC: return "evEPECCTe";
    case teMultiModal: return "evRegMultimodal";
    case teRegistroPassagem: return "evCTeRegPassagem";
    case tePrestDesacordo: return "evPrestDesacordo";
    case teGTV: return "evGTV";
    case teMDFeAutorizado2: return "evCTeAutorizadoMDFe";
    case teComprEntrega: return "evCECTe";
    case teCancComprEntrega: return "evCancCECTe";
    case teCancPrestDesacordo: return "evCancPrestDesacordo";
    case teInsucessoEntregaCTe: return "evIECTe";
    case teCancInsucessoEntregaCTe: return "evCancIECTe";
    case teRegistroPassagemMDFe: return "evCTeRegPassagemAutoMDFe";
    case teVinculoPgto: return "evVincPgto";
    case teCancVinculoPgto: return "evCancVincPgto";
    default: return {};
  }
}

// The repeated groups of the details are taken by their name as written.
TOrvoXmlNodeArray Repetidos(const TOrvoXmlNode* pai, std::string_view tag) { return pai->Childrens().FindAll(tag); }

std::string CNPJouCPF(const TOrvoXmlNode* g) {
  std::string documento = Texto(g, "CNPJ");
  return documento.empty() ? Texto(g, "CPF") : documento;
}

// The modal code; an absent or unknown code gives the first mode.
TModal LerModal(const TOrvoXmlNode* g) {
  bool ok = false;
  return dfe::CodigoParaModal(ok, Texto(g, "modal"));
}

void LerParte(const TOrvoXmlNode* g, TInfRemDest& parte) {
  if (!g) return;
  parte.CNPJCPF = CNPJouCPF(g);
  parte.IE = Texto(g, "IE");
  parte.UF = Texto(g, "UF");
  parte.xNome = Texto(g, "xNome");
}

// The attribute, or else the child element of that name (stored files carry either).
std::string AtributoOuFilho(const TOrvoXmlNode* g, std::string_view nome) {
  std::string valor = Atributo(g, nome);
  return valor.empty() ? Texto(g, nome) : valor;
}

void LerGtv(const TOrvoXmlNode* g, TInfGTVCollectionItem& gtv) {
  bool ok = false;
  gtv.nDoc = Texto(g, "nDoc");
  gtv.id = Texto(g, "id");
  gtv.serie = Texto(g, "serie");
  gtv.subserie = Texto(g, "subserie");
  gtv.dEmi = DataHora(g, "dEmi", tcDat);
  gtv.nDV = Inteiro(g, "nDV");
  gtv.qCarga = Decimal(g, "qCarga", tcDe4);
  gtv.placa = Texto(g, "placa");
  gtv.UF = Texto(g, "UF");
  gtv.RNTRC = Texto(g, "RNTRC");
  for (const TOrvoXmlNode* e : Repetidos(g, "infEspecie")) {
    TInfEspecieCollectionItem* especie = gtv.infEspecie.New();
    especie->tpEspecie = TextoParaEspecieCTe(ok, Texto(e, "tpEspecie"));
    especie->vEspecie = Decimal(e, "vEspecie");
  }
  LerParte(Filho(g, "rem"), gtv.rem);
  LerParte(Filho(g, "dest"), gtv.dest);
}

void LerDetalhe(const TOrvoXmlNode* g, TDetEvento& d) {
  bool ok = false;
  d.descEvento = Texto(g, "descEvento");
  d.nProt = Texto(g, "nProt");
  // The cancellation of a disagreement carries the protocol under a name of its own.
  if (d.nProt.empty()) d.nProt = Texto(g, "nProtEvPrestDes");
  d.xJust = Texto(g, "xJust");
  d.vICMS = Decimal(g, "vICMS");
  d.vICMSST = Decimal(g, "vICMSST");
  d.vTPrest = Decimal(g, "vTPrest");
  d.vCarga = Decimal(g, "vCarga");
  // The EPEC nests its taker in toma4 (toma04 in layout 2.00); read it there, so a stored
  // EPEC gives its taker back.
  const TOrvoXmlNode* tomador = Filho(g, "toma4");
  if (!tomador) tomador = Filho(g, "toma04");
  if (!tomador) tomador = g;
  d.toma = TextoParaTomadorCTe(ok, Texto(tomador, "toma"));
  d.UF = Texto(tomador, "UF");
  d.CNPJCPF = CNPJouCPF(tomador);
  d.IE = Texto(tomador, "IE");
  d.modal = LerModal(g);
  d.UFIni = Texto(g, "UFIni");
  d.UFFim = Texto(g, "UFFim");
  d.xOBS = Texto(g, "xOBS");
  if (d.xOBS.empty()) d.xOBS = Texto(g, "xObs");
  d.dhEntrega = DataHora(g, "dhEntrega");
  d.nDoc = Texto(g, "nDoc");
  d.xNome = Texto(g, "xNome");
  d.latitude = Decimal(g, "latitude", tcDe6);
  d.longitude = Decimal(g, "longitude", tcDe6);
  d.hashEntrega = Texto(g, "hashEntrega");
  d.dhHashEntrega = DataHora(g, "dhHashEntrega");
  d.nProtCE = Texto(g, "nProtCE");
  d.dhTentativaEntrega = DataHora(g, "dhTentativaEntrega");
  d.nTentativa = Inteiro(g, "nTentativa");
  d.tpMotivo = TextoParaMotivoInsucessoCTe(ok, Texto(g, "tpMotivo"));
  d.xJustMotivo = Texto(g, "xJustMotivo");
  d.hashTentativaEntrega = Texto(g, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = DataHora(g, "dhHashTentativaEntrega");
  d.nProtIE = Texto(g, "nProtIE");
  for (const TOrvoXmlNode* c : Repetidos(g, "infCorrecao")) {
    TInfCorrecaoCollectionItem* correcao = d.infCorrecao.New();
    correcao->grupoAlterado = Texto(c, "grupoAlterado");
    correcao->campoAlterado = Texto(c, "campoAlterado");
    correcao->valorAlterado = Texto(c, "valorAlterado");
    correcao->nroItemAlterado = Inteiro(c, "nroItemAlterado");
  }
  for (const TOrvoXmlNode* gtv : Repetidos(g, "infGTV")) LerGtv(gtv, *d.infGTV.New());
  for (const TOrvoXmlNode* entrega : Repetidos(g, "infEntrega")) d.infEntrega.New()->chNFe = Texto(entrega, "chNFe");
  if (const TOrvoXmlNode* mdfe = Filho(g, "MDFe")) {
    d.MDFe.chMDFe = Texto(mdfe, "chMDFe");
    d.MDFe.modal = LerModal(mdfe);
    d.MDFe.dhEmi = DataHora(mdfe, "dhEmi");
    d.MDFe.nProt = Texto(mdfe, "nProt");
    d.MDFe.dhRecbto = DataHora(mdfe, "dhRecbto");
  }
  LerParte(Filho(g, "emit"), d.emit);
  d.cUFTransito = Inteiro(g, "cUFTransito");
  d.cUnidFiscal = Inteiro(g, "cUnidFiscal");
  d.xUnidFiscal = Texto(g, "xUnidFiscal");
  d.dhPass = DataHora(g, "dhPass");
  d.CPFFunc = Texto(g, "CPFFunc");
  d.xFunc = Texto(g, "xFunc");
  d.tpTransm = Texto(g, "tpTransm");
  d.tpSentido = Texto(g, "tpSentido");
  d.placa = Texto(g, "placa");
  d.SegCodBarras = Texto(g, "SegCodBarras");
  d.chMDFe = Texto(g, "chMDFe");
  d.nProtVincPgto = Texto(g, "nProtVincPgto");
  if (const TOrvoXmlNode* pgto = Filho(g, "pgto")) {
    // The message writes nPag and idTransacao as attributes; child elements are read too.
    rtl::TryStrToInt(AtributoOuFilho(pgto, "nPag"), d.pgto.nPag);
    d.pgto.idTransacao = AtributoOuFilho(pgto, "idTransacao");
    d.pgto.tpMeioPgto = Texto(pgto, "tpMeioPgto");
    d.pgto.CNPJReceb = Texto(pgto, "CNPJReceb");
    d.pgto.CNPJBasePSP = Texto(pgto, "CNPJBasePSP");
  }
}

void LerEvento(const TOrvoXmlNode* inf, TInfEvento& e) {
  if (!inf) return;
  bool ok = false;
  e.Id = Atributo(inf, "Id");
  e.tpAmb = AmbienteEstrito(inf);
  e.SetcOrgao(Inteiro(inf, "cOrgao"));
  e.CNPJ = CNPJouCPF(inf);
  e.chCTe = Texto(inf, "chCTe");
  e.dhEvento = DataHora(inf, "dhEvento");
  e.tpEvento = TextoParaTipoEventoCTe(ok, Texto(inf, "tpEvento"));
  e.nSeqEvento = Inteiro(inf, "nSeqEvento");
  const TOrvoXmlNode* det = Filho(inf, "detEvento");
  if (!det) return;
  e.versaoEvento = Atributo(det, "versaoEvento");
  const std::string_view grupo = GrupoDoTipo(e.tpEvento);
  if (const TOrvoXmlNode* g = grupo.empty() ? nullptr : Filho(det, grupo)) LerDetalhe(g, e.detEvento);
}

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
      r.tpEvento = Codigo(inf, "tpEvento",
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
      LerEvento(Filho(evento, "infEvento"), InfEvento);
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
