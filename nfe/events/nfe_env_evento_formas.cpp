// The other forms of an event request read into the batch: a stored event in XML, the
// monitor's INI text and the JSON text.
#include <cmath>
#include <cstdio>
#include <limits>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/campos_do_grupo.h"
#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/events/nfe_evento_grupos.h"
#include "nfe/events/nfe_evento_leitura.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using enum TOrvoTipoEvento;
using foundation::TOrvoJSONObject;
using rtl::TMemIniFile;

// A member of the JSON form read as a whole number: missing or blank is `padrao`; a text that
// is no whole number is refused naming the member.
int64_t Int64DoJson(TOrvoJSONObject& obj, std::string_view nome, int64_t padrao) {
  const std::string texto = obj.GetAsString(nome);
  if (rtl::TrimView(texto).empty()) return padrao;
  int64_t valor = 0;
  if (!rtl::TryStrToInt64Decimal(texto, valor)) throw foundation::EOrvoInformacaoInvalida(std::string(nome), texto);
  return valor;
}

// The batch number of the INI form: blank is `padrao`; a text that is no whole number is the
// form's error naming the key.
int64_t Int64DoIni(std::string_view secao, std::string_view chave, std::string_view texto, int64_t padrao) {
  if (rtl::TrimView(texto).empty()) return padrao;
  int64_t valor = 0;
  if (!rtl::TryStrToInt64Decimal(texto, valor)) foundation::ErroInteiroDoIni(secao, chave, texto);
  return valor;
}

// The item number of a reform list's section of the INI form: an integer, else the form's error.
int NumeroDoItemIni(std::string_view secao, std::string_view texto) {
  int32_t valor = 0;
  if (!rtl::TryStrToIntDecimal(texto, valor)) foundation::ErroInteiroDoIni(secao, "nItem", texto);
  return valor;
}

// A section of a numbered list: the stem and the number with `digitos` digits ("EVENTO001").
std::string Secao(std::string_view stem, int numero, int digitos) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%0*d", digitos, numero);
  return std::string(stem) + texto;
}

bool TemDigito(std::string_view texto) { return !foundation::FiltrarDigitos(texto).empty(); }

TqzdTipoAutor TpAutorDoTexto(std::string_view texto) {
  bool ok = false;
  return TextToTpAutor(ok, texto);
}

// ---- INI form -------------------------------------------------------------------------

// A code key of the INI form: `padrao` through the conversion when the key is absent; a blank one
// reads as the table reads an empty code; a value outside the table is the form's error naming
// the key, never the table's first value.
template <class F>
auto CodigoDoIni(const TMemIniFile& ini, std::string_view secao, std::string_view chave, F conversao,
                 std::string_view padrao = "") {
  bool ok = false;
  if (!ini.ValueExists(secao, chave)) return conversao(ok, padrao);
  const std::string valor = ini.ReadString(secao, chave, "");
  const std::string_view codigo = rtl::TrimView(valor);
  auto lido = conversao(ok, codigo);
  if (!ok && !codigo.empty()) foundation::ErroCodigoDoIni(secao, chave, valor);
  return lido;
}

// The layout code of the event: a code of digits the table lacks is an event type newer than the
// table (not mapped); a text that is no code is the form's error.
TOrvoTipoEvento TipoDoEventoIni(const TMemIniFile& ini, std::string_view secao) {
  const std::string codigo = ini.ReadString(secao, "tpEvento", "");
  const std::string_view t = rtl::TrimView(codigo);
  if (!t.empty() && t.find_first_not_of("0123456789") != std::string_view::npos)
    foundation::ErroCodigoDoIni(secao, "tpEvento", codigo);
  bool ok = false;
  return TextToTpEventoNFe(ok, t);
}

// The named values of one INI section, for the reform items.
struct FonteIni {
  const TMemIniFile& ini;
  std::string secao;
  double Decimal(std::string_view chave) const { return foundation::DecimalDoFormularioIni(ini, secao, chave, 0); }
  std::string Texto(std::string_view chave) const { return ini.ReadString(secao, chave, ""); }
  int Inteiro(std::string_view chave) const { return foundation::InteiroDoFormularioIni(ini, secao, chave, 0); }
};

class LeitorIni {
 public:
  LeitorIni(const TMemIniFile& arquivo, std::string nomeSecao, TInfEvento& evento)
      : ini(arquivo), secao(std::move(nomeSecao)), e(evento), d(evento.detEvento) {}

  void Ler(bool CCe) {
    e.SetcOrgao(Inteiro("cOrgao", 0));
    e.CNPJ = Texto("CNPJ");
    e.dhEvento = DataHora("dhEvento");
    e.tpEvento = CCe ? teCCe : TipoDoEventoIni(ini, secao);
    e.nSeqEvento = Inteiro("nSeqEvento", 1);
    e.versaoEvento = Texto("versaoEvento", "1.00");
    d.cOrgaoAutor = Inteiro("cOrgaoAutor", 0);
    d.verAplic = Texto("verAplic", "1.0");
    if (e.tpEvento == teEPECNFe) {
      d.tpAutor = TpAutor();
      d.dhEmi = DataHora("dhEmi");
      d.tpNF = CodigoDoIni(ini, secao, "tpNF", dfe::CodigoParaTipoNFe, "1");
      d.IE = Texto("IE");
      d.dest.UF = ini.ReadString("DEST", "DestUF", "");
      d.dest.CNPJCPF = ini.ReadString("DEST", "DestCNPJCPF", "");
      d.dest.IE = ini.ReadString("DEST", "DestIE", "");
      d.vNF = DecimalTolerante("vNF");
      d.vICMS = DecimalTolerante("vICMS");
      d.vST = DecimalTolerante("vST");
    } else {
      d.xCorrecao = Texto("xCorrecao");
      d.SetxCondUso(Texto("xCondUso"));
      d.nProt = Texto("nProt");
      d.xJust = Texto("xJust");
      d.chNFeRef = Texto("chNFeRef");
      d.nProtEvento = Texto("nProtEvento");
    }
    DoTipo();
  }

 private:
  std::string Texto(std::string_view chave, std::string_view padrao = "") const {
    return ini.ReadString(secao, chave, padrao);
  }
  // A value given that is no integer, number or date is the form's error naming the key, never
  // a default in its place.
  int Inteiro(std::string_view chave, int padrao) const {
    return foundation::InteiroDoFormularioIni(ini, secao, chave, padrao);
  }
  rtl::TDateTime DataHora(std::string_view chave) const {
    const std::string valor = Texto(chave);
    try {
      return foundation::TextoParaDataHora(valor);
    } catch (const rtl::EConvertError&) {
      foundation::ErroDataDoIni(secao, chave, valor);
    }
  }
  double DecimalTolerante(std::string_view chave) const {
    return foundation::DecimalDoFormularioIni(ini, secao, chave, 0);
  }
  TqzdTipoAutor TpAutor(std::string_view padrao = "1") const {
    return CodigoDoIni(ini, secao, "tpAutor", TextToTpAutor, padrao);
  }

  void DoTipo() {
    if (detail::ComGrupoReforma(e.tpEvento, [&](const auto& grupo) { GruposDaReforma(grupo); })) {
      d.tpAutor = TpAutor();
      return;
    }
    switch (e.tpEvento) {
      case tePedProrrog1:
      case tePedProrrog2: ItensDoPedido(); break;
      case teCanPedProrrog1:
      case teCanPedProrrog2: d.idPedidoCancelado = Texto("idPedidoCancelado"); break;
      case teComprEntregaNFe:
        d.tpAutor = TpAutor();
        d.dhEntrega = DataHora("dhEntrega");
        d.nDoc = Texto("nDoc");
        d.xNome = Texto("xNome");
        d.latGPS = DecimalTolerante("latGPS");
        d.longGPS = DecimalTolerante("longGPS");
        d.hashComprovante = Texto("hashComprovante");
        d.dhHashComprovante = DataHora("dhHashComprovante");
        break;
      case teCancComprEntregaNFe:
        d.tpAutor = TpAutor();
        d.nProtEvento = Texto("nProtEvento");
        break;
      case teAtorInteressadoNFe:
        d.tpAutor = TpAutor();
        d.tpAutorizacao = CodigoDoIni(ini, secao, "tpAutorizacao", TextToTpAutorizacao);
        for (int n = 1;; ++n) {
          const std::string documento =
              foundation::FiltrarDigitos(ini.ReadString(Secao("autXML", n, 2), "CNPJCPF", "FIM"));
          if (documento.empty()) break;
          d.autXML.New()->CNPJCPF = documento;
        }
        break;
      case teInsucessoEntregaNFe:
        d.cOrgaoAutor = Inteiro("cOrgaoAutor", 92);
        d.dhTentativaEntrega = DataHora("dhTentativaEntrega");
        d.nTentativa = Inteiro("nTentativa", 1);
        d.tpMotivo = CodigoDoIni(ini, secao, "tpMotivo", TextToTpMotivo, "1");
        d.xJustMotivo = Texto("xJustMotivo");
        d.latGPS = DecimalTolerante("latGPS");
        d.longGPS = DecimalTolerante("longGPS");
        d.hashTentativaEntrega = Texto("hashTentativaEntrega");
        d.dhHashTentativaEntrega = DataHora("dhHashTentativaEntrega");
        d.UF = Texto("UF");
        break;
      case teCancInsucessoEntregaNFe:
        d.cOrgaoAutor = Inteiro("cOrgaoAutor", 92);
        d.nProtEvento = Texto("nProtEvento");
        break;
      case teConcFinanceira: Pagamentos(); break;
      case teCancConcFinanceira: d.nProtEvento = Texto("nProtEvento"); break;
      case teCancGenerico: d.tpEventoAut = Texto("tpEventoAut"); break;
      case tePagIntegLibCredPresAdq: d.tpAutor = TpAutor(); break;
      case teSolicApropCredPres:
        d.tpAutor = TpAutor();
        CreditoPresumido();
        break;
      case teAceiteDebitoApuracaoNotaCredito:
        d.tpAutor = TpAutor();
        d.indAceitacao = dfe::TextoParaIndAceitacao(Texto("indAceitacao", "0"));
        break;
      case teSolicApropCredBensServicos:
        d.tpAutor = TpAutor();
        for (int n = 1;; ++n) {
          const FonteIni g{ini, Secao("gCredito", n, 3)};
          const std::string nItem = NumeroDoItem(g.secao);
          if (nItem.empty()) break;
          TgCreditoCollectionItem* item = d.gCredito.New();
          item->nItem = NumeroDoItemIni(g.secao, nItem);
          item->vCredIBS = g.Decimal("vCredIBS");
          item->vCredCBS = g.Decimal("vCredCBS");
        }
        break;
      case teManifPedTransfCredIBSSucessao:
      case teManifPedTransfCredCBSSucessao:
        d.tpAutor = TpAutor("8");
        d.indAceitacao = dfe::TextoParaIndAceitacao(Texto("indAceitacao"));
        break;
      case teAtualizacaoDataPrevisaoEntrega: {
        d.tpAutor = TpAutor();
        const std::string texto = Texto("dPrevEntrega");
        rtl::TDateTime data = 0;
        if (!rtl::TrimView(texto).empty() && !rtl::TryStrToDate(texto, data))
          foundation::ErroDataDoIni(secao, "dPrevEntrega", texto);
        d.dPrevEntrega = data;
        break;
      }
      default: break;
    }
  }

  // The item number of a reform list section; empty when the list has ended there.
  std::string NumeroDoItem(const std::string& secaoDoItem) const {
    const std::string nItem = ini.ReadString(secaoDoItem, "nItem", "FIM");
    return nItem == "FIM" ? std::string() : nItem;
  }

  template <class Item>
  void GruposDaReforma(const detail::TGrupoReforma<Item>& grupo) {
    for (int n = 1;; ++n) {
      const FonteIni valores{ini, Secao(grupo.tag, n, 3)};
      const std::string nItem = NumeroDoItem(valores.secao);
      if (nItem.empty()) break;
      Item* item = (d.*grupo.lista).New();
      item->nItem = NumeroDoItemIni(valores.secao, nItem);
      const FonteIni referencia{ini, Secao("DFeReferenciado", n, 3)};
      detail::PreencherItemReforma(grupo, *item, valores, FonteIni{ini, Secao("gControleEstoque", n, 3)},
                                   &referencia);
    }
  }

  void CreditoPresumido() {
    for (int n = 1;; ++n) {
      const FonteIni valores{ini, Secao("gCredPres", n, 3)};
      const std::string nItem = NumeroDoItem(valores.secao);
      if (nItem.empty()) break;
      TgCredPresCollectionItem* item = d.gCredPres.New();
      item->nItem = NumeroDoItemIni(valores.secao, nItem);
      item->vBC = valores.Decimal("vBC");
      for (auto [stem, credito] : {std::pair{"gIBS", &item->gIBS}, std::pair{"gCBS", &item->gCBS}}) {
        const FonteIni g{ini, Secao(stem, n, 3)};
        if (!ini.SectionExists(g.secao)) continue;
        credito->cCredPres = dfe::TextoParaCCredPres(g.Texto("cCredPres"));
        credito->pCredPres = g.Decimal("pCredPres");
        credito->vCredPres = g.Decimal("vCredPres");
      }
    }
  }

  void ItensDoPedido() {
    for (int n = 1;; ++n) {
      const std::string s = Secao("itemPedido", n, 3);
      const std::string quantidade = ini.ReadString(s, "qtdeItem", "FIM");
      if (!TemDigito(quantidade)) break;
      TitemPedidoCollectionItem* item = d.itemPedido.New();
      item->numItem = foundation::InteiroDoFormularioIni(ini, s, "numItem", 0);
      item->qtdeItem = foundation::DecimalDoTextoDoIni(s, "qtdeItem", quantidade, 0);
    }
  }

  void Pagamentos() {
    for (int n = 1;; ++n) {
      const std::string s = Secao("detPag", n, 3);
      if (!TemDigito(ini.ReadString(s, "vPag", ""))) break;
      TdetPagCollectionItem* pag = d.detPag.New();
      pag->indPag = CodigoDoIni(ini, s, "indPag", TextToIndPag);
      pag->tPag = CodigoDoIni(ini, s, "tPag", TextToTPag, "01");
      pag->xPag = ini.ReadString(s, "xPag", "");
      pag->vPag = foundation::DecimalDoFormularioIni(ini, s, "vPag", 0);
      const std::string dPag = ini.ReadString(s, "dPag", "");
      try {
        pag->dPag = foundation::TextoParaDataHora(dPag);
      } catch (const rtl::EConvertError&) {
        foundation::ErroDataDoIni(s, "dPag", dPag);
      }
      pag->CNPJPag = ini.ReadString(s, "CNPJPag", "");
      pag->UFPag = ini.ReadString(s, "UFPag", "");
      pag->CNPJIF = ini.ReadString(s, "CNPJIF", "");
      pag->tBand = CodigoDoIni(ini, s, "tBand", TextToTBand);
      pag->cAut = ini.ReadString(s, "cAut", "");
      pag->CNPJReceb = ini.ReadString(s, "CNPJReceb", "");
      pag->UFReceb = ini.ReadString(s, "UFReceb", "");
    }
  }

  const TMemIniFile& ini;
  const std::string secao;
  TInfEvento& e;
  TDetEvento& d;
};

// ---- JSON form ------------------------------------------------------------------------

// The named members of a JSON object (none when it is absent), for the reform items.
struct FonteJson {
  TOrvoJSONObject* obj;
  double Decimal(std::string_view nome) const { return obj ? obj->GetAsFloat(nome) : 0; }
  std::string Texto(std::string_view nome) const { return obj ? obj->GetAsString(nome) : std::string(); }
  int Inteiro(std::string_view nome) const { return obj ? obj->GetAsInteger(nome) : 0; }
  rtl::Currency Dinheiro(std::string_view nome) const {
    return obj ? rtl::Currency::DeEscalado(obj->GetAsCurrency(nome)) : rtl::Currency();
  }
  TOrvoJSONObject* Objeto(std::string_view nome) const { return obj ? obj->GetAsJSONObject(nome) : nullptr; }
};

// Calls f with each element of the member array as an object, in order.
template <class F>
void ParaCadaObjeto(TOrvoJSONObject& pai, std::string_view nome, F&& f) {
  if (!pai.ValueExists(nome)) return;
  foundation::TOrvoJSONArray* lista = pai.GetAsJSONArray(nome);
  for (int i = 0; i < lista->Count(); ++i) f(*lista->GetItemAsJSONObject(i));
}

class LeitorJson {
 public:
  LeitorJson(TOrvoJSONObject& infEvento, TInfEvento& evento) : inf(infEvento), e(evento), d(evento.detEvento) {}

  void Ler() {
    bool ok = false;
    e.SetcOrgao(inf.GetAsInteger("cOrgao"));
    e.CNPJ = inf.GetAsString("CNPJ");
    e.chNFe = inf.GetAsString("chNFe");
    e.dhEvento = inf.GetAsISODateTime("dhEvento");
    // As in the INI form: a code of digits the table lacks is an event type newer than the table
    // (not mapped); a text that is no code is refused.
    const std::string tipo = inf.GetAsString("tpEvento");
    const std::string_view t = rtl::TrimView(tipo);
    if (!t.empty() && t.find_first_not_of("0123456789") != std::string_view::npos)
      throw foundation::EOrvoInformacaoInvalida("tpEvento", tipo);
    e.tpEvento = TextToTpEventoNFe(ok, t);
    e.nSeqEvento = static_cast<int>(Int64DoJson(inf, "nSeqEvento", 1));
    e.versaoEvento = inf.GetAsString("versaoEvento");
    if (rtl::Trim(e.versaoEvento).empty()) e.versaoEvento = "1.00";
    if (TOrvoJSONObject* det = inf.GetAsJSONObject("detEvento")) Detalhe(*det);
  }

 private:
  void Autor(const FonteJson& det, bool comTpAutor) {
    d.cOrgaoAutor = det.Inteiro("cOrgaoAutor");
    if (comTpAutor) d.tpAutor = TpAutorDoTexto(det.Texto("tpAutor"));
    d.verAplic = det.Texto("verAplic");
  }

  void Detalhe(TOrvoJSONObject& obj) {
    bool ok = false;
    const FonteJson det{&obj};
    d.versao = det.Texto("versao");
    d.descEvento = det.Texto("descEvento");
    if (detail::ComGrupoReforma(e.tpEvento, [&](const auto& grupo) {
          Autor(det, true);
          GruposDaReforma(obj, grupo);
        }))
      return;
    switch (e.tpEvento) {
      case teCCe:
        d.xCorrecao = det.Texto("xCorrecao");
        d.SetxCondUso(det.Texto("xCondUso"));
        break;
      case teCancelamento:
        d.nProt = det.Texto("nProt");
        d.xJust = det.Texto("xJust");
        break;
      case teManifDestDesconhecimento:
      case teManifDestOperNaoRealizada: d.xJust = det.Texto("xJust"); break;
      case teEPECNFe: {
        Autor(det, true);
        d.dhEmi = obj.GetAsISODateTime("dhEmi");
        d.tpNF = dfe::CodigoParaTipoNFe(ok, det.Texto("tpNF"));
        d.IE = det.Texto("IE");
        d.vNF = det.Dinheiro("vNF");
        d.vICMS = det.Dinheiro("vICMS");
        const FonteJson dest{det.Objeto("dest")};
        d.dest.UF = dest.Texto("UF");
        d.dest.CNPJCPF = dest.Texto("CNPJCPF");
        d.dest.idEstrangeiro = dest.Texto("idEstrangeiro");
        d.dest.IE = dest.Texto("IE");
        // The totals of an NF-e's EPEC may come inside dest.
        if (d.vNF == rtl::Currency() && d.vICMS == rtl::Currency()) {
          d.vNF = dest.Dinheiro("vNF");
          d.vICMS = dest.Dinheiro("vICMS");
          d.vST = dest.Dinheiro("vST");
        }
        break;
      }
      case tePedProrrog1:
      case tePedProrrog2:
        d.nProt = det.Texto("nProt");
        ParaCadaObjeto(obj, "itemPedido", [&](TOrvoJSONObject& el) {
          TitemPedidoCollectionItem* item = d.itemPedido.New();
          item->numItem = el.GetAsInteger("numItem");
          item->qtdeItem = rtl::Currency::DeEscalado(el.GetAsCurrency("qtdeItem"));
        });
        break;
      case teCanPedProrrog1:
      case teCanPedProrrog2:
        d.idPedidoCancelado = det.Texto("idPedidoCancelado");
        d.nProt = det.Texto("nProt");
        break;
      case teCancSubst:
        Autor(det, true);
        d.xJust = det.Texto("xJust");
        d.chNFeRef = det.Texto("chNFeRef");
        break;
      case teComprEntregaNFe:
        Autor(det, true);
        d.dhEntrega = obj.GetAsISODateTime("dhEntrega");
        d.nDoc = det.Texto("nDoc");
        d.xNome = det.Texto("xNome");
        d.latGPS = det.Decimal("latGPS");
        d.longGPS = det.Decimal("longGPS");
        d.hashComprovante = det.Texto("hashComprovante");
        d.dhHashComprovante = obj.GetAsISODateTime("dhHashComprovante");
        break;
      case teCancComprEntregaNFe:
        Autor(det, true);
        d.nProtEvento = det.Texto("nProtEvento");
        break;
      case teAtorInteressadoNFe:
        Autor(det, true);
        d.tpAutorizacao = TextToTpAutorizacao(ok, det.Texto("tpAutorizacao"));
        d.SetxCondUso(det.Texto("xCondUso"));
        d.autXML.New()->CNPJCPF = FonteJson{det.Objeto("autXML")}.Texto("CNPJCPF");
        break;
      case teInsucessoEntregaNFe:
        Autor(det, false);
        d.dhTentativaEntrega = obj.GetAsISODateTime("dhTentativaEntrega");
        d.nTentativa = det.Inteiro("nTentativa");
        d.tpMotivo = TextToTpMotivo(ok, det.Texto("tpMotivo"));
        d.xJustMotivo = det.Texto("xJustMotivo");
        d.latGPS = det.Decimal("latGPS");
        d.longGPS = det.Decimal("longGPS");
        d.hashTentativaEntrega = det.Texto("hashTentativaEntrega");
        d.dhHashTentativaEntrega = obj.GetAsISODateTime("dhHashTentativaEntrega");
        break;
      case teCancInsucessoEntregaNFe:
        Autor(det, false);
        d.nProtEvento = det.Texto("nProtEvento");
        break;
      case teConcFinanceira: ParaCadaObjeto(obj, "detPag", [&](TOrvoJSONObject& el) { Pagamento(el); }); break;
      case teCancConcFinanceira:
        d.verAplic = det.Texto("verAplic");
        d.nProtEvento = det.Texto("nProtEvento");
        break;
      case teCancGenerico:
        Autor(det, false);
        d.nProtEvento = det.Texto("nProtEvento");
        d.tpEventoAut = det.Texto("tpEventoAut");
        break;
      case tePagIntegLibCredPresAdq: Autor(det, true); break;
      case teSolicApropCredPres:
        Autor(det, true);
        ParaCadaObjeto(obj, "gCredPres", [&](TOrvoJSONObject& el) { CreditoPresumido(el); });
        break;
      case teAceiteDebitoApuracaoNotaCredito:
      case teManifPedTransfCredIBSSucessao:
      case teManifPedTransfCredCBSSucessao:
        Autor(det, true);
        d.indAceitacao = dfe::TextoParaIndAceitacao(det.Texto("indAceitacao"));
        break;
      case teSolicApropCredBensServicos:
        Autor(det, true);
        ParaCadaObjeto(obj, "gCredito", [&](TOrvoJSONObject& el) {
          TgCreditoCollectionItem* item = d.gCredito.New();
          item->nItem = el.GetAsInteger("nItem");
          item->vCredIBS = el.GetAsFloat("vCredIBS");
          item->vCredCBS = el.GetAsFloat("vCredCBS");
        });
        break;
      case teAtualizacaoDataPrevisaoEntrega:
        Autor(det, true);
        d.dPrevEntrega = obj.GetAsISODate("dPrevEntrega");
        break;
      default: break;
    }
  }

  template <class Item>
  void GruposDaReforma(TOrvoJSONObject& det, const detail::TGrupoReforma<Item>& grupo) {
    ParaCadaObjeto(det, grupo.tag, [&](TOrvoJSONObject& el) {
      Item* item = (d.*grupo.lista).New();
      item->nItem = el.GetAsInteger("nItem");
      const FonteJson estoque{el.GetAsJSONObject("gControleEstoque")};
      // The referenced document is read only along with the stock control.
      const FonteJson referencia{estoque.obj ? el.GetAsJSONObject("DFeReferenciado") : nullptr};
      detail::PreencherItemReforma(grupo, *item, FonteJson{&el}, estoque, &referencia);
    });
  }

  void CreditoPresumido(TOrvoJSONObject& el) {
    TgCredPresCollectionItem* item = d.gCredPres.New();
    item->nItem = el.GetAsInteger("nItem");
    item->vBC = el.GetAsFloat("vBC");
    for (auto [nome, credito] : {std::pair{"gIBS", &item->gIBS}, std::pair{"gCBS", &item->gCBS}}) {
      const FonteJson g{el.GetAsJSONObject(nome)};
      if (!g.obj) continue;
      credito->cCredPres = dfe::TextoParaCCredPres(g.Texto("cCredPres"));
      credito->pCredPres = g.Decimal("pCredPres");
      credito->vCredPres = g.Decimal("vCredPres");
    }
  }

  void Pagamento(TOrvoJSONObject& el) {
    bool ok = false;
    TdetPagCollectionItem* pag = d.detPag.New();
    pag->indPag = TextToIndicadorPagamento(el.GetAsString("indPag"));
    pag->tPag = TextToTPag(ok, el.GetAsString("tPag"));
    pag->xPag = el.GetAsString("xPag");
    pag->vPag = rtl::Currency::DeEscalado(el.GetAsCurrency("vPag"));
    pag->dPag = el.GetAsISODate("dPag");
    pag->CNPJPag = el.GetAsString("CNPJPag");
    pag->UFPag = el.GetAsString("UFPag");
    pag->CNPJIF = el.GetAsString("CNPJIF");
    pag->tBand = TextToTBand(ok, el.GetAsString("tBand"));
    pag->cAut = el.GetAsString("cAut");
    pag->CNPJReceb = el.GetAsString("CNPJReceb");
    pag->UFReceb = el.GetAsString("UFReceb");
  }

  TOrvoJSONObject& inf;
  TInfEvento& e;
  TDetEvento& d;
};

// Raises the reading error of the event the text carries, when one of its fields is why the
// text did not read; nothing for a text that does not parse or holds no event.
void ConferirCamposDoEvento(const std::string& xml) {
  dfe::LerTextoAnalisavel(xml, [](const dfe::TOrvoXmlNode* raiz) {
    TInfEvento lido;
    LerInfEventoNFe(InfEventoDoDocumentoNFe(raiz), lido);
  });
}

}  // namespace

// ---- XML form -----------------------------------------------------------------------------

bool TEventoNFe::LerXML(const std::string& CaminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(CaminhoArquivo);
  return LerXMLFromString(linhas.Text());
}

bool TEventoNFe::LerXMLFromString(const std::string& AXML) {
  TRetEventoNFe leitor;
  leitor.XmlRetorno = AXML;
  const bool lido = leitor.LerXml();
  // An event whose field does not read is refused naming that field, never kept half read.
  if (!lido) ConferirCamposDoEvento(AXML);

  TInfEventoCollectionItem* item = Evento.New();
  item->XML = AXML;
  // The event as read, its organ being the one the read event answers (the key's state when
  // the event carried none).
  item->InfEvento.Assign(leitor.InfEvento);
  item->InfEvento.SetcOrgao(leitor.InfEvento.cOrgao());
  item->InfEvento.detEvento.versao.clear();
  item->signature.URI = leitor.signature.URI;
  item->signature.DigestValue = leitor.signature.DigestValue;
  item->signature.SignatureValue = leitor.signature.SignatureValue;
  item->signature.X509Certificate = leitor.signature.X509Certificate;
  if (leitor.retEvento.Count() > 0) {
    item->RetInfEvento.Assign(leitor.retEvento.Items(0)->RetInfEvento);
    item->RetInfEvento.chNFePend.Clear();
    item->RetInfEvento.NomeArquivo.clear();
  }
  return lido;
}

// ---- INI form -----------------------------------------------------------------------------

bool TEventoNFe::LerFromIni(const std::string& AIniString, bool CCe) {
  Evento.Clear();
  TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(AIniString, ini);
  const std::string_view secaoDoLote = ini.ValueExists("EVENTO", "idLote") ? "EVENTO" : "CCE";
  idLote = Int64DoIni(secaoDoLote, "idLote", ini.ReadString(secaoDoLote, "idLote", "0"), 0);
  for (int n = 1;; ++n) {
    const std::string secao = Secao("EVENTO", n, 3);
    const std::string chave = ini.ReadString(secao, "chNFe", "");
    if (chave.empty()) break;
    TInfEvento& evento = Evento.New()->InfEvento;
    evento.chNFe = chave;
    LeitorIni(ini, secao, evento).Ler(CCe);
  }
  return true;
}

// ---- JSON form ----------------------------------------------------------------------------

bool TEventoNFe::LerFromJSON(const std::string& AJSONString) {
  const std::string texto = foundation::LerConteudoOuArquivo(AJSONString);
  if (!foundation::PareceJson(texto)) throw foundation::EOrvoException("String JSON informada não é válida");
  std::unique_ptr<TOrvoJSONObject> json;
  try {
    json = TOrvoJSONObject::Parse(texto);
  } catch (const std::exception&) {
    json.reset();
  }
  if (!json) throw foundation::EOrvoException("Objeto JSON incorreto ou inválido");
  TOrvoJSONObject* envEvento = json->GetAsJSONObject("envEvento");
  if (!envEvento) throw foundation::EOrvoException("Objeto JSON incorreto. Chave \"envEvento\" não encontrada");
  if (!envEvento->ValueExists("evento"))
    throw foundation::EOrvoException("Objeto JSON incorreto. Chave \"evento\" não encontrada");
  foundation::TOrvoJSONArray* eventos = envEvento->GetAsJSONArray("evento");
  idLote = Int64DoJson(*envEvento, "idLote", 0);
  Evento.Clear();
  for (int i = 0; i < eventos->Count(); ++i) {
    TOrvoJSONObject& elemento = *eventos->GetItemAsJSONObject(i);
    Versao = elemento.GetAsString("versao");
    TOrvoJSONObject* infEvento = elemento.GetAsJSONObject("infEvento");
    if (!infEvento) continue;
    LeitorJson(*infEvento, Evento.New()->InfEvento).Ler();
  }
  return true;
}

}  // namespace orvo::nfe
