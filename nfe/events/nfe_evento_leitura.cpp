// nfe/events/nfe_evento_leitura.cpp — the NF-e event's fields as a stored event writes them.
#include "nfe/events/nfe_evento_leitura.h"

#include <string>
#include <utility>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_do_grupo.h"
#include "dfe/xml/xml_base.h"
#include "foundation/util_datetime.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/events/nfe_evento_grupos.h"

namespace orvo::nfe {

namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using C = dfe::TCamposDoGrupo<EventoException>;

// The item number an item element carries in its attribute; its position (1 for the first)
// when it carries none.
int NumeroDoItem(const TOrvoXmlNode* elemento, std::string_view atributo, int posicao) {
  return C::AtributoInteiro(elemento, atributo, posicao);
}

// The zone offset that closes a date-time child ("-03:00", or "Z"); empty without one.
std::string Fuso(const TOrvoXmlNode* pai, std::string_view tag) {
  return foundation::FusoHorarioDoTexto(C::Texto(pai, tag));
}

// The named values of an element's children, for the reform items.
struct FonteXml {
  const TOrvoXmlNode* no;
  double Decimal(std::string_view tag) const { return C::Decimal(no, tag); }
  std::string Texto(std::string_view tag) const { return C::Texto(no, tag); }
  int Inteiro(std::string_view tag) const { return C::Inteiro(no, tag); }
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
    item->vBC = C::Decimal(g, "vBC");
    for (auto [tag, credito] : {std::pair{"gIBS", &item->gIBS}, std::pair{"gCBS", &item->gCBS}}) {
      const TOrvoXmlNode* gc = Filho(g, tag);
      if (!gc) continue;
      // The code is required: an empty one is no code either.
      const std::string codigo = C::Texto(gc, "cCredPres");
      try {
        credito->cCredPres = detail::CCredPresDoNumero(codigo);
      } catch (const std::exception&) {
        C::Campos::Invalido(gc, "cCredPres", Filho(gc, "cCredPres"));
      }
      credito->pCredPres = C::Decimal(gc, "pCredPres");
      credito->vCredPres = C::Decimal(gc, "vCredPres");
    }
  }
}

// A code whose empty field leaves the value as it is.
template <class T, class FConverter>
void CodigoSeHouver(const TOrvoXmlNode* g, std::string_view tag, T& valor, FConverter&& Converter) {
  valor = C::Codigo(g, tag, [&](bool& ok, const std::string& t) { return t.empty() ? valor : Converter(ok, t); });
}

void LerPagamentos(const TOrvoXmlNode* det, TDetEvento& d) {
  for (const TOrvoXmlNode* g : det->Childrens().FindAll("detPag")) {
    TdetPagCollectionItem* pag = d.detPag.New();
    pag->indPag = TextToIndicadorPagamento(C::Texto(g, "indPag"));
    CodigoSeHouver(g, "tPag", pag->tPag, TextToTPag);
    pag->xPag = C::Texto(g, "xPag");
    pag->vPag = C::Decimal(g, "vPag");
    pag->dPag = C::DataHora(g, "dPag", tcDat);
    pag->CNPJPag = C::Texto(g, "CNPJPag");
    pag->UFPag = C::Texto(g, "UFPag");
    pag->CNPJIF = C::Texto(g, "CNPJIF");
    CodigoSeHouver(g, "tBand", pag->tBand, TextToTBand);
    pag->cAut = C::Texto(g, "cAut");
    pag->CNPJReceb = C::Texto(g, "CNPJReceb");
    pag->UFReceb = C::Texto(g, "UFReceb");
  }
}

void LerDetEvento(const TOrvoXmlNode* det, TOrvoTipoEvento tipo, TDetEvento& d) {
  if (!det) return;
  d.descEvento = C::Texto(det, "descEvento");
  d.xCorrecao = C::Texto(det, "xCorrecao");
  d.SetxCondUso(C::Texto(det, "xCondUso"));
  d.nProt = C::Texto(det, "nProt");
  d.xJust = C::Texto(det, "xJust");
  d.cOrgaoAutor = C::Inteiro(det, "cOrgaoAutor");
  CodigoSeHouver(det, "tpAutor", d.tpAutor, TextToTpAutor);
  d.verAplic = C::Texto(det, "verAplic");
  d.dhEmi = C::DataHora(det, "dhEmi");
  d.dhEmiFuso = Fuso(det, "dhEmi");
  CodigoSeHouver(det, "tpNF", d.tpNF, dfe::CodigoParaTipoNFe);
  d.IE = C::Texto(det, "IE");
  d.dhEntrega = C::DataHora(det, "dhEntrega");
  d.dhEntregaFuso = Fuso(det, "dhEntrega");
  d.nDoc = C::Texto(det, "nDoc");
  d.xNome = C::Texto(det, "xNome");
  d.latGPS = C::Decimal(det, "latGPS", tcDe6);
  d.longGPS = C::Decimal(det, "longGPS", tcDe6);
  d.hashComprovante = C::Texto(det, "hashComprovante");
  d.dhHashComprovante = C::DataHora(det, "dhHashComprovante");
  d.dhHashComprovanteFuso = Fuso(det, "dhHashComprovante");
  d.nProtEvento = C::Texto(det, "nProtEvento");
  d.idPedidoCancelado = C::Texto(det, "idPedidoCancelado");
  CodigoSeHouver(det, "tpAutorizacao", d.tpAutorizacao, TextToTpAutorizacao);
  d.dhTentativaEntrega = C::DataHora(det, "dhTentativaEntrega");
  d.dhTentativaEntregaFuso = Fuso(det, "dhTentativaEntrega");
  d.nTentativa = C::Inteiro(det, "nTentativa");
  d.tpMotivo = C::Codigo(det, "tpMotivo", TextToTpMotivo);
  d.xJustMotivo = C::Texto(det, "xJustMotivo");
  d.hashTentativaEntrega = C::Texto(det, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = C::DataHora(det, "dhHashTentativaEntrega");
  d.dhHashTentativaEntregaFuso = Fuso(det, "dhHashTentativaEntrega");

  if (const TOrvoXmlNode* dest = Filho(det, "dest")) {
    d.dest.UF = C::Texto(dest, "UF");
    d.dest.CNPJCPF = dfe::CNPJouCPFDoNo(dest);
    d.dest.idEstrangeiro = C::Texto(dest, "idEstrangeiro");
    d.dest.IE = C::Texto(dest, "IE");
    // An NF-e's EPEC carries the totals inside dest, an NFC-e's after it.
    const TOrvoXmlNode* totais = Filho(dest, "vNF") ? dest : det;
    d.vNF = C::Decimal(totais, "vNF");
    d.vICMS = C::Decimal(totais, "vICMS");
    d.vST = C::Decimal(totais, "vST");
  } else if (tipo == teEPECNFe) {
    d.vNF = C::Decimal(det, "vNF");
    d.vICMS = C::Decimal(det, "vICMS");
  }
  if (const TOrvoXmlNode* aut = Filho(det, "autXML")) d.autXML.New()->CNPJCPF = dfe::CNPJouCPFDoNo(aut);
  for (const TOrvoXmlNode* g : det->Childrens().FindAll("itemPedido")) {
    TitemPedidoCollectionItem* item = d.itemPedido.New();
    // The item number is the element's attribute.
    item->numItem = NumeroDoItem(g, "numItem", C::Inteiro(g, "numItem"));
    item->qtdeItem = C::Decimal(g, "qtdeItem", tcDe4);
  }
  LerPagamentos(det, d);

  if (detail::ComGrupoReforma(tipo, [&](const auto& grupo) { LerGruposDaReforma(det, d, grupo); })) return;
  if (detail::EventoDeAceitacao(tipo)) {
    d.indAceitacao = dfe::TextoParaIndAceitacao(C::Texto(det, "indAceitacao"));
    return;
  }
  switch (tipo) {
    case teCancSubst: d.chNFeRef = C::Texto(det, "chNFeRef"); break;
    case teCancGenerico:
      d.tpEventoAut = C::Texto(det, "tpEventoAut");
      d.nProtEvento = C::Texto(det, "nProtEvento");
      break;
    case teSolicApropCredPres: LerCreditoPresumido(det, d); break;
    case teSolicApropCredBensServicos: {
      int posicao = 0;
      for (const TOrvoXmlNode* g : det->Childrens().FindAll("gCredito")) {
        TgCreditoCollectionItem* item = d.gCredito.New();
        item->nItem = NumeroDoItem(g, "nItem", ++posicao);
        item->vCredIBS = C::Decimal(g, "vCredIBS");
        item->vCredCBS = C::Decimal(g, "vCredCBS");
      }
      break;
    }
    case teAtualizacaoDataPrevisaoEntrega: d.dPrevEntrega = C::DataHora(det, "dPrevEntrega", tcDat); break;
    default: break;
  }
}

}  // namespace

void LerInfEventoNFe(const TOrvoXmlNode* inf, TInfEvento& e) {
  if (!inf) return;
  e.id = dfe::resposta::Atributo(inf, "Id");
  e.SetcOrgao(C::Inteiro(inf, "cOrgao"));
  e.tpAmb = C::Codigo(inf, "tpAmb", dfe::CodigoParaTipoAmbiente);
  e.CNPJ = dfe::CNPJouCPFDoNo(inf);
  e.chNFe = C::Texto(inf, "chNFe");
  e.dhEvento = C::DataHora(inf, "dhEvento");
  e.dhEventoFuso = Fuso(inf, "dhEvento");
  e.tpEvento = C::CodigoDeEvento(inf, "tpEvento", teNaoMapeado, TextToTpEventoNFe);
  e.nSeqEvento = C::Inteiro(inf, "nSeqEvento");
  e.versaoEvento = C::Texto(inf, "verEvento");
  LerDetEvento(Filho(inf, "detEvento"), e.tpEvento, e.detEvento);
}

const TOrvoXmlNode* InfEventoDoDocumentoNFe(const TOrvoXmlNode* raiz) {
  if (!raiz) return nullptr;
  const std::string_view nome = raiz->LocalNameView();
  if (nome == "evento") return Filho(raiz, "infEvento");
  if (nome == "procEventoNFe" || nome == "envEvento") return Filho(Filho(raiz, "evento"), "infEvento");
  if (nome == "NFeDFe") return Filho(Filho(Filho(Filho(raiz, "procEventoNFe"), "procEventoNFe"), "evento"), "infEvento");
  return nullptr;
}

}  // namespace orvo::nfe
