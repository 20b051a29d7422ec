// nfse/providers/ctaconsult/nfse_provider_ctaconsult.cpp — CTAConsult's settings, its two
// messages, their replies and its client table.
#include "nfse/providers/ctaconsult/nfse_provider_ctaconsult.h"

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/ctaconsult/nfse_r_ctaconsult.h"
#include "nfse/providers/ctaconsult/nfse_w_ctaconsult.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/date_time_chrono.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Texto;

// Both operations are "wsn:executar" with the header in "arg0" and the message in "arg1", both
// escaped, and no SOAP action; the answer is escaped in "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteCTAConsult() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmGerar, "wsn:executar", TLocalNameSpace::Envelope, "", "arg0", "arg1", TEmpacotamento::Escapado,
     {"return", "retornoNfseLote"}},
    {TMetodo::tmCancelarNFSe, "wsn:executar", TLocalNameSpace::Envelope, "", "arg0", "arg1", TEmpacotamento::Escapado,
     {"return", "retornoCancelamentoNfseLote"}},
  };
  return linhas;
}

// The Body's content, the escaped answer decoded, its declaration, line breaks and the usual
// prefixes out.
constexpr TPassoLimpeza kLimpezaCTAConsult[] = {
    {TTipoPassoLimpeza::ConteudoBody},         {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// The cancellation's header is the send's with "cabecalhoCancelamentoNfseLote" for its element.
std::string ElementoCTAConsult(TOrvoNFSeX&, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                               const std::string& ACabecalho, const std::string& AMensagem) {
  const std::string cabecalho =
      AOperacao.Metodo == TMetodo::tmCancelarNFSe
          ? foundation::SubstituirTextoRapido(ACabecalho, "cabecalhoNfseLote", "cabecalhoCancelamentoNfseLote")
          : ACabecalho;
  return MontarElementoOperacao(AOperacao, ADeclaracao, cabecalho, AMensagem);
}

const TTabelaCliente kClienteCTAConsult{OperacoesDoClienteCTAConsult, "", kLimpezaCTAConsult, &ElementoCTAConsult};

// The city's taxation codes and the texts shown for them.
constexpr std::string_view kTributacaoCodigosCTAConsult[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr TTributacao kTributacaoValoresCTAConsult[] = {
    TTributacao::ttIsentaISS,  TTributacao::ttImune,           TTributacao::ttExigibilidadeSusp,
    TTributacao::ttTributavel, TTributacao::ttNaoIncidencianoMunic, TTributacao::ttTributavelSN,
    TTributacao::ttTributavelFixo, TTributacao::ttNaoTributavel, TTributacao::ttMEI};
constexpr std::string_view kTributacaoDescricoesCTAConsult[] = {
    "1 - Isenta de ISS",
    "2 - Imune",
    "3 - Exigibilidade Susp.Dec.J/Proc.A",
    "4 - Tributável",
    "5 - Não Incidência no Município",
    "6 - Tributável S.N.",
    "7 - Tributável Fixo",
    "8 - Não Tributável",
    "9 - Micro Empreendedor Individual(MEI)"};

// "yyyy-mm-ddThh:nn:ss" of a moment.
std::string DataHoraCTAConsult(double AMomento) { return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", AMomento); }

// The moment of the send on the UTC clock the layout's "dtEmissao" is written in, whatever the
// machine's zone.
std::string AgoraUtcCTAConsult() {
  return DataHoraCTAConsult(rtl::TimePointToDateTime(std::chrono::system_clock::now(), true));
}

// A moment the caller gives (on the machine's clock, as every date of a command) on the UTC clock
// of "dtEmissao", as the send writes it.
std::string DataHoraUtcCTAConsult(double AMomento) {
  return DataHoraCTAConsult(rtl::TimePointToDateTime(rtl::DateTimeToTimePoint(AMomento, false), true));
}

// The header document of the configured environment.
std::string CabecalhoCTAConsult(dfe::TOrvoTipoAmbiente AAmbiente) {
  return std::string("<cabecalhoNfseLote xmlns=\"") + kCTAConsultNameSpace + "\"><versao>1.00</versao><ambiente>" +
         (AAmbiente == dfe::TOrvoTipoAmbiente::taProducao ? "1" : "2") + "</ambiente></cabecalhoNfseLote>";
}

// A reply without the city's answer element and without errors (an empty "return") says nothing
// was done: it is "X201", never a success.
void SemRespostaDaCidadeCTAConsult(const TOrvoXmlNode* ARaiz, std::string_view AElemento,
                                   TNFSeWebserviceResponse& Response) {
  if (Response.Erros.Count() == 0 && ARaiz->LocalName() != AElemento) AdicionarErroProprio(Response, Cod201, Desc201);
}

}  // namespace

const TTabelaCliente& TabelaCTAConsult(TOrvoNFSeX&) { return kClienteCTAConsult; }
std::string DeclaracaoCTAConsult(TOrvoNFSeX&, TMetodo) {
  return std::string(" xmlns:wsn=\"") + kCTAConsultNameSpaceServico + "\"";
}

// ---- The client ----------------------------------------------------------------------------------

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderCTAConsult::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.DetalharServico = true;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  ConfigMsgDados().UsarNumLoteConsLote = true;
  UsarNameSpaceUnico(kCTAConsultNameSpace);
  ConfigMsgDados().DadosCabecalho = CabecalhoCTAConsult(g.Ambiente);
  UsarSchemaUnico("***");
  ConfigSchemas().GerarNFSe = "RecepcaoNFSe_v1.00.xsd";
  ConfigSchemas().CancelarNFSe = "CancelamentoNFSe_v1.00.xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderCTAConsult::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_CTAConsult>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderCTAConsult::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_CTAConsult>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderCTAConsult::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceCTAConsult>(*this, AMetodo);
}

std::string TOrvoNFSeProviderCTAConsult::AjustarTagRps(const std::string& AXml) {
  if (auto conteudo = ConteudoDoPrimeiroElemento(AXml, "nfse")) return *conteudo;
  return AXml;
}

std::string TOrvoNFSeProviderCTAConsult::MunicipioTOM() {
  return CodigoIBGEParaTOMNFSeX(Owner().Configuracoes().Geral().CodigoMunicipio());
}

void TOrvoNFSeProviderCTAConsult::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  const std::string token = Owner().Configuracoes().Geral().Emitente.WSChaveAutoriz;
  Response.ArquivoEnvio = std::string("<nfseLote xmlns=\"") + kCTAConsultNameSpace + "\">" +
                          ElementoComValor("codigoMunicipio", MunicipioTOM()) +
                          ElementoComValor("dtEmissao", AgoraUtcCTAConsult()) +
                          "<notaIntermediada>2</notaIntermediada><autenticacao>" + ElementoComValor("token", token) +
                          "</autenticacao>" + Params.Xml + "</nfseLote>";
}

// Protocol, status, note number, PDF link and security key of the note issued, then the city's
// errors; no NFS-e document comes back. The number and the key are what identify the note (the
// cancellation needs both): an answer without errors that lacks either issued nothing the shop
// can name, "X203" and never a success.
void TOrvoNFSeProviderCTAConsult::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    Response.Protocolo = Texto(raiz, "protocolo");
    Response.Situacao = Texto(raiz, "codigoStatus");
    Response.NumeroNota = Texto(raiz, "numeroNota");
    Response.Link = Texto(raiz, "linkPdfNota");
    Response.CodigoVerificacao = Texto(raiz, "chaveSeguranca");
    LerListaMensagens(raiz, Response, "erros", "erro");
    SemRespostaDaCidadeCTAConsult(raiz, "retornoNfseLote", Response);
    if (Response.Erros.Count() == 0 && (rtl::Trim(Response.NumeroNota).empty() ||
                                        rtl::Trim(Response.CodigoVerificacao).empty()))
      AdicionarErroProprio(Response, Cod203,
                           std::string(Desc203) + " A resposta não traz o número (numeroNota) e a chave de "
                                                  "segurança (chaveSeguranca) da nota emitida.");
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderCTAConsult::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.ChaveNFSe.empty(), Cod118, Desc118},
                                 {inf.DataEmissaoNFSe == 0, Cod122, Desc122}}))
    return;
  const std::string token = Owner().Configuracoes().Geral().Emitente.WSChaveAutoriz;
  Response.ArquivoEnvio = std::string("<cancelamentoNfseLote xmlns=\"") + kCTAConsultNameSpace + "\">" +
                          ElementoComValor("codigoMunicipio", MunicipioTOM()) +
                          ElementoComValor("dtEmissao", DataHoraUtcCTAConsult(inf.DataEmissaoNFSe)) + "<autenticacao>" +
                          ElementoComValor("token", token) + "</autenticacao>" +
                          ElementoComValor("numeroNota", inf.NumeroNFSe) +
                          ElementoComValor("chaveSeguranca", inf.ChaveNFSe) + "</cancelamentoNfseLote>";
}

void TOrvoNFSeProviderCTAConsult::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    Response.Protocolo = Texto(raiz, "protocolo");
    Response.Situacao = Texto(raiz, "codigoStatus");
    LerListaMensagens(raiz, Response, "erros", "erro");
    SemRespostaDaCidadeCTAConsult(raiz, "retornoCancelamentoNfseLote", Response);
    // The answer names the note it cancelled ("numeroNota"): only the note asked for confirms it.
    if (Response.Erros.Count() == 0 && !MesmoNumeroDeNota(Texto(raiz, "numeroNota"), Response.InfCancelamento.NumeroNFSe))
      CancelamentoNaoConfirmado(Response, Response.InfCancelamento.NumeroNFSe, "o seu número (numeroNota)");
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

std::string TOrvoNFSeProviderCTAConsult::TributacaoToStr(TTributacao t) {
  return dfe::BuscarTextoPorEnumerado(t, kTributacaoCodigosCTAConsult, kTributacaoValoresCTAConsult);
}

TTributacao TOrvoNFSeProviderCTAConsult::StrToTributacao(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kTributacaoCodigosCTAConsult, kTributacaoValoresCTAConsult);
}

std::string TOrvoNFSeProviderCTAConsult::TributacaoDescricao(TTributacao t) {
  return dfe::BuscarTextoPorEnumerado(t, kTributacaoDescricoesCTAConsult, kTributacaoValoresCTAConsult);
}

void TOrvoNFSeProviderCTAConsult::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                    const std::string& AListTag, const std::string& AMessageTag) {
  LerListaMensagensProprias(RootNode, Response.Erros, AListTag, AMessageTag, {"codigo", "descricao", ""});
}

}  // namespace orvo::nfse
