// cte/messages/cte_evento_leitura.cpp — the CT-e event's fields as a stored event writes them.
#include "cte/messages/cte_evento_leitura.h"

#include <string>
#include <string_view>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/cte_exceptions.h"
#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_do_grupo.h"
#include "foundation/util_datetime.h"

namespace orvo::cte {

namespace {

using dfe::TOrvoXmlNode;
using dfe::TOrvoXmlNodeArray;
using dfe::resposta::Filho;
using enum dfe::TOrvoTipoCampo;
using enum TOrvoTipoEvento;
using C = dfe::TCamposDoGrupo<EOrvoCTeException>;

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

// A date-time child and the zone offset it carried ("-02:00", or "Z"; empty without one).
void LerDataHora(const TOrvoXmlNode* g, std::string_view tag, TDateTime& dataHora, std::string& fuso) {
  dataHora = C::DataHora(g, tag);
  fuso = foundation::FusoHorarioDoTexto(C::Texto(g, tag));
}

// The repeated groups of the details are taken by their name as written.
TOrvoXmlNodeArray Repetidos(const TOrvoXmlNode* pai, std::string_view tag) { return pai->Childrens().FindAll(tag); }

std::string CNPJouCPF(const TOrvoXmlNode* g) {
  std::string documento = C::Texto(g, "CNPJ");
  return documento.empty() ? C::Texto(g, "CPF") : documento;
}

// The modal code; an absent code gives the first mode.
TModal LerModal(const TOrvoXmlNode* g) { return C::Codigo(g, "modal", dfe::CodigoParaModal); }

void LerParte(const TOrvoXmlNode* g, TInfRemDest& parte) {
  if (!g) return;
  parte.CNPJCPF = CNPJouCPF(g);
  parte.IE = C::Texto(g, "IE");
  parte.UF = C::Texto(g, "UF");
  parte.xNome = C::Texto(g, "xNome");
}

// The attribute, or else the child element of that name (stored files carry either).
std::string AtributoOuFilho(const TOrvoXmlNode* g, std::string_view nome) {
  std::string valor = dfe::resposta::Atributo(g, nome);
  return valor.empty() ? C::Texto(g, nome) : valor;
}

void LerGtv(const TOrvoXmlNode* g, TInfGTVCollectionItem& gtv) {
  gtv.nDoc = C::Texto(g, "nDoc");
  gtv.id = C::Texto(g, "id");
  gtv.serie = C::Texto(g, "serie");
  gtv.subserie = C::Texto(g, "subserie");
  gtv.dEmi = C::DataHora(g, "dEmi", tcDat);
  gtv.nDV = C::Inteiro(g, "nDV");
  gtv.qCarga = C::Decimal(g, "qCarga", tcDe4);
  gtv.placa = C::Texto(g, "placa");
  gtv.UF = C::Texto(g, "UF");
  gtv.RNTRC = C::Texto(g, "RNTRC");
  for (const TOrvoXmlNode* e : Repetidos(g, "infEspecie")) {
    TInfEspecieCollectionItem* especie = gtv.infEspecie.New();
    especie->tpEspecie = C::Codigo(e, "tpEspecie", TextoParaEspecieCTe);
    especie->vEspecie = C::Decimal(e, "vEspecie");
  }
  LerParte(Filho(g, "rem"), gtv.rem);
  LerParte(Filho(g, "dest"), gtv.dest);
}

void LerDetalhe(const TOrvoXmlNode* g, TDetEvento& d) {
  d.descEvento = C::Texto(g, "descEvento");
  d.nProt = C::Texto(g, "nProt");
  // The cancellation of a disagreement carries the protocol under a name of its own.
  if (d.nProt.empty()) d.nProt = C::Texto(g, "nProtEvPrestDes");
  d.xJust = C::Texto(g, "xJust");
  d.vICMS = C::Decimal(g, "vICMS");
  d.vICMSST = C::Decimal(g, "vICMSST");
  d.vTPrest = C::Decimal(g, "vTPrest");
  d.vCarga = C::Decimal(g, "vCarga");
  // The EPEC nests its taker in toma4 (toma04 in layout 2.00); read it there, so a stored
  // EPEC gives its taker back.
  const TOrvoXmlNode* tomador = Filho(g, "toma4");
  if (!tomador) tomador = Filho(g, "toma04");
  if (!tomador) tomador = g;
  d.toma = C::Codigo(tomador, "toma", TextoParaTomadorCTe);
  d.UF = C::Texto(tomador, "UF");
  d.CNPJCPF = CNPJouCPF(tomador);
  d.IE = C::Texto(tomador, "IE");
  d.modal = LerModal(g);
  d.UFIni = C::Texto(g, "UFIni");
  d.UFFim = C::Texto(g, "UFFim");
  LerDataHora(g, "dhEmi", d.dhEmi, d.dhEmiFuso);
  d.xRegistro = C::Texto(g, "xRegistro");
  d.xOBS = C::Texto(g, "xOBS");
  if (d.xOBS.empty()) d.xOBS = C::Texto(g, "xObs");
  LerDataHora(g, "dhEntrega", d.dhEntrega, d.dhEntregaFuso);
  d.nDoc = C::Texto(g, "nDoc");
  d.xNome = C::Texto(g, "xNome");
  d.latitude = C::Decimal(g, "latitude", tcDe6);
  d.longitude = C::Decimal(g, "longitude", tcDe6);
  d.hashEntrega = C::Texto(g, "hashEntrega");
  LerDataHora(g, "dhHashEntrega", d.dhHashEntrega, d.dhHashEntregaFuso);
  d.nProtCE = C::Texto(g, "nProtCE");
  LerDataHora(g, "dhTentativaEntrega", d.dhTentativaEntrega, d.dhTentativaEntregaFuso);
  d.nTentativa = C::Inteiro(g, "nTentativa");
  d.tpMotivo = C::Codigo(g, "tpMotivo", TextoParaMotivoInsucessoCTe);
  d.xJustMotivo = C::Texto(g, "xJustMotivo");
  d.hashTentativaEntrega = C::Texto(g, "hashTentativaEntrega");
  LerDataHora(g, "dhHashTentativaEntrega", d.dhHashTentativaEntrega, d.dhHashTentativaEntregaFuso);
  d.nProtIE = C::Texto(g, "nProtIE");
  for (const TOrvoXmlNode* c : Repetidos(g, "infCorrecao")) {
    TInfCorrecaoCollectionItem* correcao = d.infCorrecao.New();
    correcao->grupoAlterado = C::Texto(c, "grupoAlterado");
    correcao->campoAlterado = C::Texto(c, "campoAlterado");
    correcao->valorAlterado = C::Texto(c, "valorAlterado");
    correcao->nroItemAlterado = C::Inteiro(c, "nroItemAlterado");
  }
  for (const TOrvoXmlNode* gtv : Repetidos(g, "infGTV")) LerGtv(gtv, *d.infGTV.New());
  for (const TOrvoXmlNode* entrega : Repetidos(g, "infEntrega")) d.infEntrega.New()->chNFe = C::Texto(entrega, "chNFe");
  if (const TOrvoXmlNode* mdfe = Filho(g, "MDFe")) {
    d.MDFe.chMDFe = C::Texto(mdfe, "chMDFe");
    d.MDFe.modal = LerModal(mdfe);
    d.MDFe.dhEmi = C::DataHora(mdfe, "dhEmi");
    d.MDFe.nProt = C::Texto(mdfe, "nProt");
    d.MDFe.dhRecbto = C::DataHora(mdfe, "dhRecbto");
  }
  LerParte(Filho(g, "emit"), d.emit);
  d.cUFTransito = C::Inteiro(g, "cUFTransito");
  d.cUnidFiscal = C::Inteiro(g, "cUnidFiscal");
  d.xUnidFiscal = C::Texto(g, "xUnidFiscal");
  d.dhPass = C::DataHora(g, "dhPass");
  d.CPFFunc = C::Texto(g, "CPFFunc");
  d.xFunc = C::Texto(g, "xFunc");
  d.tpTransm = C::Texto(g, "tpTransm");
  d.tpSentido = C::Texto(g, "tpSentido");
  d.placa = C::Texto(g, "placa");
  d.SegCodBarras = C::Texto(g, "SegCodBarras");
  d.chMDFe = C::Texto(g, "chMDFe");
  d.nProtVincPgto = C::Texto(g, "nProtVincPgto");
  if (const TOrvoXmlNode* pgto = Filho(g, "pgto")) {
    // The message writes nPag and idTransacao as attributes; child elements are read too.
    if (dfe::resposta::Atributo(pgto, "nPag").empty())
      d.pgto.nPag = C::Inteiro(pgto, "nPag");
    else
      d.pgto.nPag = C::AtributoInteiro(pgto, "nPag", 0);
    d.pgto.idTransacao = AtributoOuFilho(pgto, "idTransacao");
    d.pgto.tpMeioPgto = C::Texto(pgto, "tpMeioPgto");
    d.pgto.CNPJReceb = C::Texto(pgto, "CNPJReceb");
    d.pgto.CNPJBasePSP = C::Texto(pgto, "CNPJBasePSP");
  }
}

}  // namespace

void LerInfEventoCTe(const TOrvoXmlNode* inf, TInfEvento& e) {
  if (!inf) return;
  e.Id = dfe::resposta::Atributo(inf, "Id");
  // An event names its environment: an empty or missing one is no environment either.
  if (C::Texto(inf, "tpAmb").empty()) C::Campos::Invalido(inf, "tpAmb", Filho(inf, "tpAmb"));
  e.tpAmb = C::CodigoEstrito(inf, "tpAmb", TOrvoTipoAmbiente{}, dfe::TextoParaTipoAmbiente);
  e.SetcOrgao(C::Inteiro(inf, "cOrgao"));
  e.CNPJ = CNPJouCPF(inf);
  e.chCTe = C::Texto(inf, "chCTe");
  LerDataHora(inf, "dhEvento", e.dhEvento, e.dhEventoFuso);
  e.tpEvento = C::CodigoDeEvento(inf, "tpEvento", teNaoMapeado, TextoParaTipoEventoCTe);
  e.nSeqEvento = C::Inteiro(inf, "nSeqEvento");
  const TOrvoXmlNode* det = Filho(inf, "detEvento");
  if (!det) return;
  e.versaoEvento = dfe::resposta::Atributo(det, "versaoEvento");
  const std::string_view grupo = GrupoDoTipo(e.tpEvento);
  if (const TOrvoXmlNode* g = grupo.empty() ? nullptr : Filho(det, grupo)) LerDetalhe(g, e.detEvento);
}

const TOrvoXmlNode* InfEventoDoDocumentoCTe(const TOrvoXmlNode* raiz) {
  return dfe::InfEventoDoDocumento(raiz, "eventoCTe", "procEventoCTe");
}

}  // namespace orvo::cte
