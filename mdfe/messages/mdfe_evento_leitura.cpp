// mdfe/messages/mdfe_evento_leitura.cpp — the MDF-e event's fields as a stored event writes them.
#include "mdfe/messages/mdfe_evento_leitura.h"

#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/campos_do_grupo.h"
#include "foundation/util_datetime.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/model/mdfe_conversao.h"

namespace orvo::mdfe {

namespace {

using dfe::TOrvoXmlNode;
using dfe::TOrvoXmlNodeArray;
using dfe::resposta::Filho;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using C = dfe::TCamposDoGrupo<EOrvoMDFeException>;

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
  pag.xNome = C::Texto(g, "xNome");
  pag.idEstrangeiro = C::Texto(g, "idEstrangeiro");
  pag.CNPJCPF = C::Texto(g, "CNPJ");
  if (pag.CNPJCPF.empty()) pag.CNPJCPF = C::Texto(g, "CPF");
  pag.vContrato = C::Decimal(g, "vContrato");
  pag.indPag = C::Codigo(g, "indPag", TextoParaIndPag);
  pag.vAdiant = C::Decimal(g, "vAdiant");
  if (const std::string t = C::Texto(g, "indAntecipaAdiant"); !t.empty())
    pag.indAntecipaAdiant = dfe::TextoParaIndicador(t);
  pag.tpAntecip = C::Codigo(g, "tpAntecip", TextoParaTpAntecip);
  for (const TOrvoXmlNode* c : Repetidos(g, "Comp")) {
    TCompCollectionItem* comp = pag.Comp.New();
    comp->tpComp = C::Codigo(c, "tpComp", TextoParaComp);
    comp->vComp = C::Decimal(c, "vComp");
    comp->xComp = C::Texto(c, "xComp");
  }
  // The instalments count only for a payment in instalments.
  if (pag.indPag == TIndPag::ipPrazo) {
    for (const TOrvoXmlNode* p : Repetidos(g, "infPrazo")) {
      TInfPrazoCollectionItem* prazo = pag.infPrazo.New();
      prazo->nParcela = C::Inteiro(p, "nParcela");
      prazo->dVenc = C::DataHora(p, "dVenc", tcDat);
      prazo->vParcela = C::Decimal(p, "vParcela");
    }
  }
  if (const TOrvoXmlNode* banco = Filho(g, "infBanc")) {
    pag.infBanc.PIX = C::Texto(banco, "PIX");
    pag.infBanc.CNPJIPEF = C::Texto(banco, "CNPJIPEF");
    pag.infBanc.codBanco = C::Texto(banco, "codBanco");
    pag.infBanc.codAgencia = C::Texto(banco, "codAgencia");
  }
}

void LerDetalhe(const TOrvoXmlNode* g, TDetEvento& d) {
  d.descEvento = C::Texto(g, "descEvento");
  d.nProt = C::Texto(g, "nProt");
  d.dtEnc = C::DataHora(g, "dtEnc", tcDat);
  d.cUF = C::Inteiro(g, "cUF");
  d.cMun = C::Inteiro(g, "cMun");
  d.xJust = C::Texto(g, "xJust");
  if (const TOrvoXmlNode* condutor = Filho(g, "condutor")) {
    d.xNome = C::Texto(condutor, "xNome");
    d.CPF = C::Texto(condutor, "CPF");
  }
  d.indEncPorTerceiro =
      C::CodigoEstrito(g, "indEncPorTerceiro", d.indEncPorTerceiro, [](const std::string& t) { return dfe::TextoParaIndicador(t); });
  d.cMunCarrega = C::Inteiro(g, "cMunCarrega");
  d.xMunCarrega = C::Texto(g, "xMunCarrega");
  if (const TOrvoXmlNode* viagens = Filho(g, "infViagens")) {
    d.infViagens.qtdViagens = C::Inteiro(viagens, "qtdViagens");
    d.infViagens.nroViagem = C::Inteiro(viagens, "nroViagem");
  }
  for (const TOrvoXmlNode* doc : Repetidos(g, "infDoc")) {
    TInfDocCollectionItem* item = d.infDoc.New();
    item->cMunDescarga = C::Inteiro(doc, "cMunDescarga");
    item->xMunDescarga = C::Texto(doc, "xMunDescarga");
    item->chNFe = C::Texto(doc, "chNFe");
  }
  for (const TOrvoXmlNode* pag : Repetidos(g, "infPag")) LerPagamento(pag, *d.infPag.New());
}

}  // namespace

void LerInfEventoMDFe(const TOrvoXmlNode* inf, TInfEvento& e) {
  if (!inf) return;
  e.Id = dfe::resposta::Atributo(inf, "Id");
  e.SetcOrgao(C::Inteiro(inf, "cOrgao"));
  // An event names its environment: an empty or missing one is no environment either.
  if (C::Texto(inf, "tpAmb").empty()) C::Campos::Invalido(inf, "tpAmb", Filho(inf, "tpAmb"));
  e.tpAmb = C::CodigoEstrito(inf, "tpAmb", TOrvoTipoAmbiente{}, dfe::TextoParaTipoAmbiente);
  e.CNPJCPF = C::Texto(inf, "CNPJ");
  if (!Filho(inf, "CNPJ")) e.CNPJCPF = C::Texto(inf, "CPF");
  e.chMDFe = C::Texto(inf, "chMDFe");
  e.dhEvento = C::DataHora(inf, "dhEvento");
  e.dhEventoFuso = foundation::FusoHorarioDoTexto(C::Texto(inf, "dhEvento"));
  e.tpEvento = C::CodigoDeEvento(inf, "tpEvento", teNaoMapeado, TextoParaTipoEventoMDFe);
  e.nSeqEvento = C::Inteiro(inf, "nSeqEvento");
  e.versaoEvento = C::Texto(inf, "verEvento");
  const TOrvoXmlNode* det = Filho(inf, "detEvento");
  if (!det) return;
  e.versaoEvento = dfe::resposta::Atributo(det, "versaoEvento");
  const std::string_view grupo = GrupoDoTipo(e.tpEvento);
  if (const TOrvoXmlNode* g = grupo.empty() ? nullptr : Filho(det, grupo)) LerDetalhe(g, e.detEvento);
}

const TOrvoXmlNode* InfEventoDoDocumentoMDFe(const TOrvoXmlNode* raiz) {
  return dfe::InfEventoDoDocumento(raiz, "eventoMDFe", "procEventoMDFe");
}

}  // namespace orvo::mdfe
