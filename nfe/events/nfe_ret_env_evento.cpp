#include "nfe/events/nfe_ret_env_evento.h"

#include "dfe/qzd_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/events/nfe_evento_grupos.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe {

namespace {

using dfe::TOrvoXmlNode;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using namespace dfe::resposta;

// The item number an item element carries in its attribute; its position (1 for the first)
// when it carries none.
int NumeroDoItem(const TOrvoXmlNode* elemento, std::string_view atributo, int posicao) {
  int32_t numero = 0;
  return rtl::TryStrToInt(Atributo(elemento, atributo), numero) ? numero : posicao;
}

// The zone offset that closes a date-time child ("-03:00", or "Z"); empty without one.
std::string Fuso(const TOrvoXmlNode* pai, std::string_view tag) {
  return foundation::FusoHorarioDoTexto(Texto(pai, tag));
}

// The named values of an element's children, for the reform items.
struct FonteXml {
  const TOrvoXmlNode* no;
  double Decimal(std::string_view tag) const { return dfe::resposta::Decimal(no, tag); }
  std::string Texto(std::string_view tag) const { return dfe::resposta::Texto(no, tag); }
  int Inteiro(std::string_view tag) const { return dfe::resposta::Inteiro(no, tag); }
};

template <class Item>
void LerGruposDaReforma(const TOrvoXmlNode* det, TDetEvento& d, const detail::TGrupoReforma<Item>& grupo) {
  int posicao = 0;
  for (const TOrvoXmlNode* g : det->Childrens().FindAll(grupo.tag)) {
    Item* item = (d.*grupo.lista).New();
    item->nItem = NumeroDoItem(g, "nItem", ++posicao);
    const FonteXml referencia{Filho(g, "DFeReferenciado")};
    detail::PreencherItemReforma(grupo, *item, FonteXml{g}, FonteXml{Filho(g, "gControleEstoque")}, &referencia);
  }
}

void LerCreditoPresumido(const TOrvoXmlNode* det, TDetEvento& d) {
  int posicao = 0;
  for (const TOrvoXmlNode* g : det->Childrens().FindAll("gCredPres")) {
    TgCredPresCollectionItem* item = d.gCredPres.New();
    item->nItem = NumeroDoItem(g, "nItem", ++posicao);
    item->vBC = Decimal(g, "vBC");
    for (auto [tag, credito] : {std::pair{"gIBS", &item->gIBS}, std::pair{"gCBS", &item->gCBS}}) {
      const TOrvoXmlNode* gc = Filho(g, tag);
      if (!gc) continue;
      credito->cCredPres = detail::CCredPresDoNumero(Texto(gc, "cCredPres"));
      credito->pCredPres = Decimal(gc, "pCredPres");
      credito->vCredPres = Decimal(gc, "vCredPres");
    }
  }
}

void LerPagamentos(const TOrvoXmlNode* det, TDetEvento& d) {
  for (const TOrvoXmlNode* g : det->Childrens().FindAll("detPag")) {
    TdetPagCollectionItem* pag = d.detPag.New();
    pag->indPag = TextToIndicadorPagamento(Texto(g, "indPag"));
    bool ok = false;
    if (const std::string t = Texto(g, "tPag"); !t.empty()) pag->tPag = TextToTPag(ok, t);
    pag->xPag = Texto(g, "xPag");
    pag->vPag = Decimal(g, "vPag");
    pag->dPag = DataHora(g, "dPag", tcDat);
    pag->CNPJPag = Texto(g, "CNPJPag");
    pag->UFPag = Texto(g, "UFPag");
    pag->CNPJIF = Texto(g, "CNPJIF");
    if (const std::string t = Texto(g, "tBand"); !t.empty()) pag->tBand = TextToTBand(ok, t);
    pag->cAut = Texto(g, "cAut");
    pag->CNPJReceb = Texto(g, "CNPJReceb");
    pag->UFReceb = Texto(g, "UFReceb");
  }
}

void LerDetEvento(const TOrvoXmlNode* det, TOrvoTipoEvento tipo, TDetEvento& d) {
  if (!det) return;
  bool ok = false;
  d.descEvento = Texto(det, "descEvento");
  d.xCorrecao = Texto(det, "xCorrecao");
  d.SetxCondUso(Texto(det, "xCondUso"));
  d.nProt = Texto(det, "nProt");
  d.xJust = Texto(det, "xJust");
  d.cOrgaoAutor = Inteiro(det, "cOrgaoAutor");
  if (const std::string t = Texto(det, "tpAutor"); !t.empty()) d.tpAutor = TextToTpAutor(ok, t);
  d.verAplic = Texto(det, "verAplic");
  d.dhEmi = DataHora(det, "dhEmi");
  d.dhEmiFuso = Fuso(det, "dhEmi");
  if (const std::string t = Texto(det, "tpNF"); !t.empty()) d.tpNF = dfe::CodigoParaTipoNFe(ok, t);
  d.IE = Texto(det, "IE");
  d.dhEntrega = DataHora(det, "dhEntrega");
  d.dhEntregaFuso = Fuso(det, "dhEntrega");
  d.nDoc = Texto(det, "nDoc");
  d.xNome = Texto(det, "xNome");
  d.latGPS = Decimal(det, "latGPS", tcDe6);
  d.longGPS = Decimal(det, "longGPS", tcDe6);
  d.hashComprovante = Texto(det, "hashComprovante");
  d.dhHashComprovante = DataHora(det, "dhHashComprovante");
  d.dhHashComprovanteFuso = Fuso(det, "dhHashComprovante");
  d.nProtEvento = Texto(det, "nProtEvento");
  d.idPedidoCancelado = Texto(det, "idPedidoCancelado");
  if (const std::string t = Texto(det, "tpAutorizacao"); !t.empty()) d.tpAutorizacao = TextToTpAutorizacao(ok, t);
  d.dhTentativaEntrega = DataHora(det, "dhTentativaEntrega");
  d.dhTentativaEntregaFuso = Fuso(det, "dhTentativaEntrega");
  d.nTentativa = Inteiro(det, "nTentativa");
  d.tpMotivo = TextToTpMotivo(ok, Texto(det, "tpMotivo"));
  d.xJustMotivo = Texto(det, "xJustMotivo");
  d.hashTentativaEntrega = Texto(det, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = DataHora(det, "dhHashTentativaEntrega");
  d.dhHashTentativaEntregaFuso = Fuso(det, "dhHashTentativaEntrega");

  if (const TOrvoXmlNode* dest = Filho(det, "dest")) {
    d.dest.UF = Texto(dest, "UF");
    d.dest.CNPJCPF = dfe::CNPJouCPFDoNo(dest);
    d.dest.idEstrangeiro = Texto(dest, "idEstrangeiro");
    d.dest.IE = Texto(dest, "IE");
    // An NF-e's EPEC carries the totals inside dest, an NFC-e's after it.
    const TOrvoXmlNode* totais = Filho(dest, "vNF") ? dest : det;
    d.vNF = Decimal(totais, "vNF");
    d.vICMS = Decimal(totais, "vICMS");
    d.vST = Decimal(totais, "vST");
  } else if (tipo == teEPECNFe) {
    d.vNF = Decimal(det, "vNF");
    d.vICMS = Decimal(det, "vICMS");
  }
  if (const TOrvoXmlNode* aut = Filho(det, "autXML")) d.autXML.New()->CNPJCPF = dfe::CNPJouCPFDoNo(aut);
  for (const TOrvoXmlNode* g : det->Childrens().FindAll("itemPedido")) {
    TitemPedidoCollectionItem* item = d.itemPedido.New();
    // The item number is the element's attribute.
    item->numItem = NumeroDoItem(g, "numItem", Inteiro(g, "numItem"));
    item->qtdeItem = Decimal(g, "qtdeItem", tcDe4);
  }
  LerPagamentos(det, d);

  if (detail::ComGrupoReforma(tipo, [&](const auto& grupo) { LerGruposDaReforma(det, d, grupo); })) return;
  if (detail::EventoDeAceitacao(tipo)) {
    d.indAceitacao = dfe::TextoParaIndAceitacao(Texto(det, "indAceitacao"));
    return;
  }
  switch (tipo) {
    case teCancSubst: d.chNFeRef = Texto(det, "chNFeRef"); break;
    case teCancGenerico:
      d.tpEventoAut = Texto(det, "tpEventoAut");
      d.nProtEvento = Texto(det, "nProtEvento");
      break;
    case teSolicApropCredPres: LerCreditoPresumido(det, d); break;
    case teSolicApropCredBensServicos: {
      int posicao = 0;
      for (const TOrvoXmlNode* g : det->Childrens().FindAll("gCredito")) {
        TgCreditoCollectionItem* item = d.gCredito.New();
        item->nItem = NumeroDoItem(g, "nItem", ++posicao);
        item->vCredIBS = Decimal(g, "vCredIBS");
        item->vCredCBS = Decimal(g, "vCredCBS");
      }
      break;
    }
    case teAtualizacaoDataPrevisaoEntrega: d.dPrevEntrega = DataHora(det, "dPrevEntrega", tcDat); break;
    default: break;
  }
}

void LerInfEvento(const TOrvoXmlNode* inf, TInfEvento& e) {
  if (!inf) return;
  bool ok = false;
  e.id = Atributo(inf, "Id");
  e.SetcOrgao(Inteiro(inf, "cOrgao"));
  e.tpAmb = Ambiente(inf);
  e.CNPJ = dfe::CNPJouCPFDoNo(inf);
  e.chNFe = Texto(inf, "chNFe");
  e.dhEvento = DataHora(inf, "dhEvento");
  e.dhEventoFuso = Fuso(inf, "dhEvento");
  e.tpEvento = TextToTpEventoNFe(ok, Texto(inf, "tpEvento"));
  e.nSeqEvento = Inteiro(inf, "nSeqEvento");
  e.versaoEvento = Texto(inf, "verEvento");
  LerDetEvento(Filho(inf, "detEvento"), e.tpEvento, e.detEvento);
}

void LerRespostaDoEvento(const TOrvoXmlNode* inf, TRetInfEvento& r) {
  r.XML = inf->OuterXml();
  r.Id = Atributo(inf, "Id");
  r.tpAmb = Ambiente(inf);
  r.verAplic = Texto(inf, "verAplic");
  r.cOrgao = Inteiro(inf, "cOrgao");
  r.cStat = Inteiro(inf, "cStat");
  r.xMotivo = Texto(inf, "xMotivo");
  r.chNFe = Texto(inf, "chNFe");
  r.tpEvento = Codigo(inf, "tpEvento", [](bool& certo, const std::string& t) { return TextToTpEventoNFe(certo, t); });
  r.xEvento = Texto(inf, "xEvento");
  r.nSeqEvento = Inteiro(inf, "nSeqEvento");
  r.CNPJDest = Texto(inf, "CNPJDest");
  if (r.CNPJDest.empty()) r.CNPJDest = Texto(inf, "CPFDest");
  r.emailDest = Texto(inf, "emailDest");
  r.cOrgaoAutor = Inteiro(inf, "cOrgaoAutor");
  r.dhRegEvento = DataHora(inf, "dhRegEvento");
  r.nProt = Texto(inf, "nProt");
  for (const TOrvoXmlNode* pend : inf->Childrens().FindAll("chNFePend"))
    r.chNFePend.New()->ChavePend = rtl::VarToStr(dfe::ConteudoTipadoDoNo(pend, tcStr));
}

}  // namespace

TcCredPres detail::CCredPresDoNumero(const std::string& texto) {
  int32_t numero = 0;
  if (!rtl::TryStrToInt(texto, numero) || numero < 1 || numero > 13)
    throw foundation::EOrvoException("Valor string inválido para TcCredPres: " + texto);
  return static_cast<TcCredPres>(numero);
}

bool TRetEventoNFe::LerXml() {
  return LerResposta(XmlRetorno, [this](const TOrvoXmlNode* raiz) {
    if (!raiz) return true;

    // The batch head: the batch's own data and every reply item.
    const auto lerCabecalho = [&](const TOrvoXmlNode* no) {
      versao = Atributo(no, "versao");
      idLote = rtl::VarToInt64(Conteudo(no, "idLote", tcInt64));
      if (!Texto(no, "tpAmb").empty()) tpAmb = Ambiente(no);
      verAplic = Texto(no, "verAplic");
      cOrgao = Inteiro(no, "cOrgao");
      cStat = Inteiro(no, "cStat");
      xMotivo = Texto(no, "xMotivo");
      for (const TOrvoXmlNode* ret : no->Childrens().FindAll("retEvento"))
        if (const TOrvoXmlNode* inf = Filho(ret, "infEvento")) LerRespostaDoEvento(inf, retEvento.New()->RetInfEvento);
    };
    const auto exigir = [](const TOrvoXmlNode* no, std::string_view tag) {
      const TOrvoXmlNode* filho = Filho(no, tag);
      if (!filho) throw dfe::EOrvoXmlException("Elemento " + std::string(tag) + " não encontrado");
      return filho;
    };

    const std::string_view nome = raiz->LocalNameView();
    if (nome == "procEventoNFe" || nome == "envEvento") {
      versao = Atributo(raiz, "versao");
      LerInfEvento(Filho(exigir(raiz, "evento"), "infEvento"), InfEvento);
      lerCabecalho(raiz);
    } else if (nome == "NFeDFe") {
      const TOrvoXmlNode* proc = exigir(exigir(raiz, "procEventoNFe"), "procEventoNFe");
      versao = Atributo(proc, "versao");
      LerInfEvento(Filho(exigir(proc, "evento"), "infEvento"), InfEvento);
      lerCabecalho(raiz);
    } else if (nome == "retEnvEvento") {
      lerCabecalho(raiz);
    } else if (nome == "evento") {
      LerInfEvento(Filho(raiz, "infEvento"), InfEvento);
    }
    dfe::LerAssinaturaXml(raiz->Childrens().Find("Signature"), signature);
    return true;
  });
}

}  // namespace orvo::nfe
