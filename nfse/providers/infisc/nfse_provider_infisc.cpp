// nfse/providers/infisc/nfse_provider_infisc.cpp — Infisc's settings and its writer and reader.
#include "nfse/providers/infisc/nfse_provider_infisc.h"

#include <stdexcept>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/infisc/nfse_r_infisc.h"
#include "nfse/providers/infisc/nfse_w_infisc.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

// Each operation: its request element holding the message as it is, the namespace declared on
// the envelope as the default one, no SOAP action, the answer under the reply element.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteInfisc() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "enviarLoteNotasRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"confirmaLote"}},
    {TMetodo::tmConsultarLote, "obterCriticaLoteRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resultadoLote"}},
    {TMetodo::tmConsultarNFSePorFaixa, "obterLoteNotaFiscalRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resPedidoLoteNFSe"}},
    {TMetodo::tmConsultarNFSePorChave, "obterNotaFiscalRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resPedidoNFSe"}},
    {TMetodo::tmCancelarNFSe, "cancelarNotaFiscalRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resCancelaNFSe"}},
  };
  return linhas;
}

// The Body's content, an answer sent as escaped text decoded, its declaration and the blanks
// between tags out.
constexpr TPassoLimpeza kLimpezaInfisc[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClienteInfisc{OperacoesDoClienteInfisc, "", kLimpezaInfisc};

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;
using NosInfisc = std::vector<const TOrvoXmlNode*>;

// The situation of an NFS-e whose messages are only notices.
constexpr const char* kSituacaoAutorizadaInfisc = "100";

// The root's children named "NFS-e", else those named "NFSe".
NosInfisc NotasDaRespostaInfisc(const TOrvoXmlNode* ARaiz) {
  NosInfisc r;
  for (const TOrvoXmlNode* no : ARaiz->Childrens().FindAllAnyNs("NFS-e")) r.push_back(no);
  if (r.empty())
    for (const TOrvoXmlNode* no : ARaiz->Childrens().FindAllAnyNs("NFSe")) r.push_back(no);
  return r;
}

// A reply that is not the operation's answer (the city's response element left empty, another
// document) is no success: it is read as an unreadable reply.
void ConferirRespostaInfisc(const TOrvoXmlNode* ARaiz, const char* AElemento) {
  if (!ARaiz || ARaiz->LocalName() != AElemento)
    throw std::runtime_error(std::string("Resposta sem o elemento ") + AElemento + ".");
}

rtl::TDateTime DataHoraInfisc(const TOrvoXmlNode* ANo, const char* ANome) {
  return dfe::resposta::DataHora(ANo, ANome);
}

}  // namespace

std::string NameSpaceInfisc(const std::string& AURL) {
  const size_t esquema = AURL.find("://");
  const size_t inicio = esquema == std::string::npos ? 0 : esquema + 3;
  const size_t fim = AURL.find_first_of("/?#", inicio);
  return AURL.substr(0, fim == std::string::npos ? AURL.size() : fim) + "/";
}

void TOrvoNFSeProviderInfisc::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaPorFaixa = true;
  g.DetalharServico = true;
  TServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarFaixaNfse = s.ConsultarNfseChave = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "1.00";
  ws.VersaoAtrib = "1.0";
  ws.AtribVerLote = "versao";
  ConfigMsgDados().UsarNumLoteConsLote = true;
  if (g.Versao != TVersaoNFSe::ve101) return;
  // 1.01: data version "1.1", every request signed on its root (its own element), without URI.
  ConfigWebServices().VersaoDados = "1.1";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSePorFaixa = a.ConsultarNFSePorChave = a.CancelarNFSe = true;
  a.IncluirURI = false;
  TConfigMsgDados& m = ConfigMsgDados();
  for (auto [elemento, nome] : {std::pair{&m.LoteRps, "envioLote"}, std::pair{&m.ConsultarLote, "pedidoStatusLote"},
                                std::pair{&m.ConsultarNFSePorFaixa, "pedidoLoteNFSe"},
                                std::pair{&m.ConsultarNFSePorChave, "pedidoNFSe"},
                                std::pair{&m.CancelarNFSe, "pedCancelaNFSe"}})
    elemento->InfElemento = elemento->DocElemento = nome;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderInfisc::InstanciarGravadorXml(TNFSe& ANFSe) {
  // The layout's writer made for the version served (1.01 or 1.00).
  auto escritor = TNFSeWClass::Criar<TNFSeW_Infisc>(
      *this, ConfigGeral().Versao == TVersaoNFSe::ve101 ? TVersaoNFSe::ve101 : TVersaoNFSe::ve100);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderInfisc::InstanciarLeitorXml(TNFSe& ANFSe) {
  std::unique_ptr<TNFSeRClass> leitor = ConfigGeral().Versao == TVersaoNFSe::ve101
                                            ? std::unique_ptr<TNFSeRClass>(std::make_unique<TNFSeR_Infisc101>(*this))
                                            : std::make_unique<TNFSeR_Infisc>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderInfisc::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteTabeladoDoEndereco(*this, AMetodo, kClienteInfisc, [](const std::string& AURL, TOrvoNFSeX&) {
    return " xmlns=\"" + NameSpaceInfisc(AURL) + "\"";
  });
}

std::string TOrvoNFSeProviderInfisc::AjustarTagRps(const std::string& AXml) {
  return "<NFS-e>" + foundation::ConteudoDaTagXmlComPrefixo(AXml, "NFS-e") + "</NFS-e>";
}

void TOrvoNFSeProviderInfisc::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmRecepcionar) TOrvoNFSeProviderProprio::ConferirSchema(Response, AMetodo);
}

std::string TOrvoNFSeProviderInfisc::SimNaoToStr(TnfseSimNao t) { return t == TnfseSimNao::snSim ? "S" : "N"; }

TnfseSimNao TOrvoNFSeProviderInfisc::StrToSimNao(bool& ok, std::string_view s) {
  ok = rtl::SameText(s, "S") || rtl::SameText(s, "N");
  return rtl::SameText(s, "S") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

std::string TOrvoNFSeProviderInfisc::CabecalhoDoPedido(const char* ARaiz) {
  const TConfigWebServices& ws = ConfigWebServices();
  return std::string("<") + ARaiz + " " + ws.AtribVerLote + "=\"" + ws.VersaoAtrib + "\">" +
         ElementoComValor("CNPJ", foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.CNPJ));
}

// ---- The batch ---------------------------------------------------------------------------------

void TOrvoNFSeProviderInfisc::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirDataEmissao(Response, Owner().NotasFiscais(), "dEmi",
                           [](const TNFSe& n) { return n.DataEmissao; }))
    return;
  TOrvoNFSeProviderProprio::MontarPedidoEmissao(Response);
}

void TOrvoNFSeProviderInfisc::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const TConfigWebServices& ws = ConfigWebServices();
  Params.Versao = " " + ws.AtribVerLote + "=\"" + ws.VersaoAtrib + "\"";
  Response.ArquivoEnvio = CabecalhoDoPedido("envioLote") +
                          ElementoComValor("dhTrans", rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now())) +
                          Params.Xml + "</envioLote>";
}

void TOrvoNFSeProviderInfisc::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    ConferirRespostaInfisc(raiz, "confirmaLote");
    Response.NumeroLote = Texto(raiz, "cLote");
    // Infisc gives no protocol: the batch code it confirms is what its batch is queried by.
    if (Response.ModoEnvio == TmodoEnvio::meLoteAssincrono) Response.Protocolo = Response.NumeroLote;
    Response.Data = DataHoraInfisc(raiz, "dhRecbto");
    Response.Situacao = Texto(raiz, "sit");
    LerListaMensagens(raiz, Response, "motivos", "mot");
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

// ---- The batch query ---------------------------------------------------------------------------

void TOrvoNFSeProviderInfisc::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroLote.empty(), Cod111, Desc111}})) return;
  Response.ArquivoEnvio = CabecalhoDoPedido("pedidoStatusLote") + ElementoComValor("cLote", Response.NumeroLote) +
                          "</pedidoStatusLote>";
}

void TOrvoNFSeProviderInfisc::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    ConferirRespostaInfisc(raiz, "resultadoLote");
    Response.NumeroLote = Texto(raiz, "cLote");
    Response.Data = DataHoraInfisc(raiz, "dhRecbto");
    Response.Situacao = Texto(raiz, "sit");
    const NosInfisc notas = NotasDaRespostaInfisc(raiz);
    if (notas.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    // The situation is this reply's alone: it is put back whatever happens while reading.
    struct Restaurar {
      std::string& s;
      ~Restaurar() { s.clear(); }
    } restaurar{FpSituacao};
    for (const TOrvoXmlNode* e : notas) {
      Response.idNota = Texto(e, "chvAcessoNFSe");
      Response.Situacao = FpSituacao = Texto(e, "sit");
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->ChaveDFe = Response.idNota;
      resumo->Situacao = Response.Situacao;
      LerListaMensagens(e, Response, "motivos", "mot");
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

// ---- NFS-e queries -----------------------------------------------------------------------------

void TOrvoNFSeProviderInfisc::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  const auto data = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); };
  std::string corpo;
  if (ConfigGeral().Versao == TVersaoNFSe::ve101) {
    corpo = ElementoComValor("notaInicial", inf.NumeroIniNFSe) + ElementoComValor("notaFinal", inf.NumeroFinNFSe);
    if (inf.DataInicial != 0) corpo += ElementoComValor("emissaoInicial", data(inf.DataInicial));
    if (inf.DataFinal != 0) corpo += ElementoComValor("emissaoFinal", data(inf.DataFinal));
  } else if (!inf.NumeroIniNFSe.empty() && !inf.NumeroFinNFSe.empty()) {
    corpo = ElementoComValor("notaInicial", inf.NumeroIniNFSe) + ElementoComValor("notaFinal", inf.NumeroFinNFSe);
  } else {
    corpo = ElementoComValor("emissaoInicial", data(inf.DataInicial)) +
            ElementoComValor("emissaoFinal", data(inf.DataFinal));
  }
  if (!inf.SerieNFSe.empty()) corpo += ElementoComValor("serieNotaFiscal", inf.SerieNFSe);
  Response.ArquivoEnvio = CabecalhoDoPedido("pedidoLoteNFSe") + corpo + "</pedidoLoteNFSe>";
}

void TOrvoNFSeProviderInfisc::MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (!ConferirPedido(Response, {{inf.ChaveNFSe.empty(), Cod118, Desc118}})) return;
  Response.Metodo = TMetodo::tmConsultarNFSePorChave;
  Response.ArquivoEnvio = CabecalhoDoPedido("pedidoNFSe") + ElementoComValor("chvAcessoNFS-e", inf.ChaveNFSe) +
                          "</pedidoNFSe>";
}

void TOrvoNFSeProviderInfisc::GuardarNotasDaResposta(TNFSeConsultaNFSeResponse& Response, const char* AResposta) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    ConferirRespostaInfisc(raiz, AResposta);
    LerListaMensagens(raiz, Response, "motivos", "mot");
    const NosInfisc notas = NotasDaRespostaInfisc(raiz);
    if (notas.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* e : notas) {
      const TOrvoXmlNode* id = Filho(Filho(e, "infNFSe"), "Id");
      if (!id) break;
      TNotaFiscal* nota = Owner().NotasFiscais().FindByNFSe(Texto(id, "nNFS-e"));
      nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(e));
      if (nota) GravarArquivoNfse(*nota);
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderInfisc::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  GuardarNotasDaResposta(Response, "resPedidoLoteNFSe");
}

void TOrvoNFSeProviderInfisc::LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  GuardarNotasDaResposta(Response, "resPedidoNFSe");
}

// ---- Cancellation ------------------------------------------------------------------------------

void TOrvoNFSeProviderInfisc::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.ChaveNFSe.empty(), Cod118, Desc118},
                                 {inf.CodCancelamento.empty(), Cod109, Desc109}}))
    return;
  Response.ArquivoEnvio = CabecalhoDoPedido("pedCancelaNFSe") + ElementoComValor("chvAcessoNFS-e", inf.ChaveNFSe) +
                          ElementoComValor("motivo", inf.CodCancelamento) + "</pedCancelaNFSe>";
}

void TOrvoNFSeProviderInfisc::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    ConferirRespostaInfisc(raiz, "resCancelaNFSe");
    LerListaMensagens(raiz, Response, "motivos", "mot");
    Response.DataCanc = DataHoraInfisc(raiz, "dhRecbto");
    Response.Protocolo = Texto(raiz, "nProt");
    Response.Situacao = Texto(raiz, "sit");
    if (Response.Situacao == kSituacaoAutorizadaInfisc) Response.DescSituacao = "NFS-e Cancelada";
    Response.Sucesso = Response.Erros.Count() == 0;
    if (Response.Erros.Count() > 0) return;
    // Only the city's situation 100, for the key asked for where the answer names one, confirms
    // the cancellation.
    const std::string& pedida = Response.InfCancelamento.ChaveNFSe;
    const std::string chave = rtl::Trim(Texto(raiz, "chvAcessoNFS-e"));
    if (!chave.empty() && chave != rtl::Trim(pedida)) {
      AdicionarErroProprio(Response, Cod204,
                           std::string(Desc204) + " A resposta é sobre a NFS-e de chave " + chave +
                               ", não a de chave " + rtl::Trim(pedida) + " pedida.");
      return;
    }
    if (Response.Situacao != kSituacaoAutorizadaInfisc) {
      CancelamentoNaoConfirmado(Response, pedida.empty() ? "" : "de chave " + rtl::Trim(pedida),
                                "a situação 100 (sit)");
      return;
    }
    Response.SucessoCanc = true;
  });
}

void TOrvoNFSeProviderInfisc::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  const TOrvoXmlNode* lista = Filho(RootNode, AListTag);
  const TOrvoXmlNode* pai = lista ? lista : RootNode;
  TNFSeEventoCollection& destino = FpSituacao == kSituacaoAutorizadaInfisc ? Response.Alertas : Response.Erros;
  for (const TOrvoXmlNode* m : pai->Childrens().FindAllAnyNs(AMessageTag)) {
    const std::string texto = Filho(m, AMessageTag) ? Texto(m, AMessageTag) : rtl::Trim(TextoInteiro(m));
    if (texto.empty()) continue;
    TNFSeEventoCollectionItem* item = destino.New();
    item->Descricao = texto;
  }
}

}  // namespace orvo::nfse
