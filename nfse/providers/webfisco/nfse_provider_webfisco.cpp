// nfse/providers/webfisco/nfse_provider_webfisco.cpp — WebFisco's settings, its query and
// cancellation messages, its reply readers and its SOAP client.
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"

#include <regex>
#include <string_view>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/webfisco/nfse_r_webfisco.h"
#include "nfse/providers/webfisco/nfse_w_webfisco.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Texto;

constexpr const char* kSenhaMascaradaWebFisco = "********";
constexpr const char* kTipoWebFisco = " xsi:type=\"xsd:string\"";

// The envelope's declarations of the prefixes the fields' type attributes use.
const std::vector<std::string>& DeclaracoesWebFisco() {
  static const std::vector<std::string> d{"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""};
  return d;
}

// One field of a query or cancellation message: the value XML-escaped, typed as a string.
std::string CampoWebFisco(std::string_view ANome, std::string_view AValor) {
  const std::string nome(ANome);
  return "<" + nome + kTipoWebFisco + ">" + EscaparMensagem(AValor) + "</" + nome + ">";
}

bool ComecaComWebFisco(std::string_view ATexto, std::string_view APrefixo) {
  return ATexto.substr(0, APrefixo.size()) == APrefixo;
}

// The city's answer (an element holding the note's fields) with the RPS sent ("EnvNfe") as its
// last child: the RPS's login left out, its type attributes too (their prefix is declared in the
// envelope only). The answer as it stands when no RPS was sent or it holds none.
std::string NotaComRpsWebFisco(const std::string& AResposta, const std::string& ARps) {
  const size_t inicio = ARps.find("<EnvNfe");
  const size_t fim = inicio == std::string::npos ? inicio : ARps.find("</EnvNfe>", inicio);
  const size_t fecha = AResposta.rfind("</");
  if (fim == std::string::npos || fecha == std::string::npos) return AResposta;
  static const std::regex tipo(R"( (?:xsi:)?type="[^"]*")");
  static const std::regex acesso("<(usuario|pass)(\\s[^>]*)?>[^<]*</\\1>|<(usuario|pass)(\\s[^>]*)?/>");
  std::string rps = ARps.substr(inicio, fim + std::string_view("</EnvNfe>").size() - inicio);
  rps = std::regex_replace(std::regex_replace(rps, tipo, ""), acesso, "");
  return AResposta.substr(0, fecha) + rps + AResposta.substr(fecha);
}

}  // namespace

std::string SemSenhaWebFisco(const std::string& ATexto) {
  std::string r = ATexto;
  for (size_t p = r.find("<pass"); p != std::string::npos; p = r.find("<pass", p + 1)) {
    const char depois = p + 5 < r.size() ? r[p + 5] : '\0';
    if (depois != '>' && depois != ' ') continue;
    const size_t inicio = r.find('>', p);
    if (inicio == std::string::npos || r[inicio - 1] == '/') continue;
    const size_t fim = r.find("</pass>", inicio);
    if (fim == std::string::npos) break;
    if (fim > inicio + 1) r.replace(inicio + 1, fim - inicio - 1, kSenhaMascaradaWebFisco);
  }
  return r;
}

// ---- The client ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceWebFisco::TOrvoNFSeXWebserviceWebFisco(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType,
                                                           std::string_view ABaseDasAcoes)
    : TOrvoNFSeXWebserviceSoap11(AOwner, AMetodo, AURL, AMethod, AMimeType), FBaseDasAcoes(ABaseDasAcoes) {}

std::string TOrvoNFSeXWebserviceWebFisco::SoapAction() const {
  return Configuracoes().WebServices().AmbienteCodigo() == 1 ? "wsnfeenvia.php/EnvNfe"
                                                             : "wsnfe_teste_homologacao.php/EnvNfe";
}

std::string TOrvoNFSeXWebserviceWebFisco::Requisitar(const std::string& AAcao, const std::string& AMensagem) {
  MsgOrig = SemSenhaWebFisco(AMensagem);
  return EnviarRequisicao(AAcao, AMensagem, {"return", "item"}, DeclaracoesWebFisco());
}

std::string TOrvoNFSeXWebserviceWebFisco::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Requisitar(SoapActionURL() + SoapAction(), AMSG);
}

std::string TOrvoNFSeXWebserviceWebFisco::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Requisitar(SoapActionURL() + "wsnfeconsultaxml.php/ConsultaNfe", AMSG);
}

std::string TOrvoNFSeXWebserviceWebFisco::ConsultarNFSe(const std::string&, const std::string& AMSG) {
  return Requisitar(SoapActionURL() + "wsnfeconsultaxml.php/ConsultaNfe", AMSG);
}

std::string TOrvoNFSeXWebserviceWebFisco::Cancelar(const std::string&, const std::string& AMSG) {
  return Requisitar(SoapActionURL() + "wsnfecancela.php/CancelaNfe", AMSG);
}

std::string TOrvoNFSeXWebserviceWebFisco::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                         const std::string& ASoapHeader,
                                                         const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string copia = SemSenhaWebFisco(envelope);
  if (copia != envelope) EnvioParaArquivo = copia;
  return envelope;
}

// ---- The provider ----------------------------------------------------------------------------------

void TOrvoNFSeProviderWebFisco::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.UseCertificateHTTP = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = g.Versao != TVersaoNFSe::ve101;
  g.Particularidades.AtendeReformaTributaria = g.Versao == TVersaoNFSe::ve101;
  UsarNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderWebFisco::InstanciarGravadorXml(TNFSe& ANFSe) {
  std::unique_ptr<TNFSeWClass> escritor = TNFSeWClass::Criar<TNFSeW_WebFisco>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderWebFisco::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_WebFisco>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderWebFisco::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceWebFisco>(*this, Owner(), AMetodo, "text/xml", FLinha.BaseDasAcoes);
}

void TOrvoNFSeProviderWebFisco::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirCredenciais(Response)) return;
  TOrvoNFSeProviderProprio::MontarPedidoEmissao(Response);
}

void TOrvoNFSeProviderWebFisco::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = Params.Xml;
}

void TOrvoNFSeProviderWebFisco::GravarArquivoRps(TNotaFiscal& ANota) {
  const std::string enviado = ANota.XmlRps;
  const std::string mascarado = SemSenhaWebFisco(enviado);
  if (mascarado == enviado) {
    TOrvoNFSeProviderProprio::GravarArquivoRps(ANota);
    return;
  }
  ANota.XmlRps = mascarado;
  TOrvoNFSeProviderProprio::GravarArquivoRps(ANota);
  ANota.XmlRps = ConfigGeral().FormatoArqRecibo != TFormatoArq::tfaXml ? foundation::TirarPrologoXml(enviado) : enviado;
}

void TOrvoNFSeProviderWebFisco::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  LerListaMensagensProprias(RootNode, Response.Erros, AListTag, AMessageTag, {"Codigo", "Descricao", ""});
}

// ---- The send ------------------------------------------------------------------------------------

void TOrvoNFSeProviderWebFisco::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    Response.Situacao = Texto(raiz, "okk");
    Response.Sucesso = Response.Situacao == "OK";
    if (Response.Sucesso) return;
    LerListaMensagens(raiz, Response, "", "okk");
    // A reply without any status is no success either.
    if (Response.Erros.Count() == 0) AdicionarErroProprio(Response, Cod201, Desc201);
  });
}

// ---- Queries ---------------------------------------------------------------------------------------

bool TOrvoNFSeProviderWebFisco::ConferirCredenciais(TNFSeWebserviceResponse& Response) {
  const TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
  return ConferirPedido(Response, {{emitente.CNPJ.empty(), Cod130, Desc130},
                                   {emitente.WSUser.empty(), Cod119, Desc119},
                                   {emitente.WSSenha.empty(), Cod120, Desc120},
                                   {conf.Geral().CNPJPrefeitura.empty(), Cod133, Desc133}});
}

std::string TOrvoNFSeProviderWebFisco::MensagemComCredenciais(const char* AOperacao, const std::string& ACtr,
                                                              const char* ATipo, const std::string& AExtra) {
  const TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
  const std::string operacao(AOperacao);
  return "<" + operacao + ">" + CampoWebFisco("usuario", rtl::Trim(emitente.WSUser)) +
         CampoWebFisco("pass", rtl::Trim(emitente.WSSenha)) + CampoWebFisco("prf", conf.Geral().CNPJPrefeitura) +
         CampoWebFisco("usr", rtl::Trim(emitente.CNPJ)) + CampoWebFisco("ctr", ACtr) + CampoWebFisco("tipo", ATipo) +
         AExtra + "</" + operacao + ">";
}

void TOrvoNFSeProviderWebFisco::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  if (!ConferirCredenciais(Response)) return;
  Response.ArquivoEnvio = MensagemComCredenciais("ConsultaNfe", Response.NumeroRps, "2");
}

void TOrvoNFSeProviderWebFisco::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const std::string& numero = Response.InfConsultaNFSe.NumeroIniNFSe;
  if (!ConferirPedido(Response, {{numero.empty(), Cod108, Desc108}})) return;
  if (!ConferirCredenciais(Response)) return;
  Response.Metodo = TMetodo::tmConsultarNFSe;
  Response.ArquivoEnvio = MensagemComCredenciais("ConsultaNfe", numero, "1");
}

void TOrvoNFSeProviderWebFisco::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaConsulta(Response);
}

void TOrvoNFSeProviderWebFisco::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaConsulta(Response);
}

void TOrvoNFSeProviderWebFisco::LerRespostaConsulta(TNFSeWebserviceResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    Response.Situacao = Texto(raiz, "okk");
    Response.NumeroRps = Texto(raiz, "nfenumerorps");
    Response.NumeroNota = Texto(raiz, "nfenumero");
    Response.Data = dfe::resposta::DataHora(raiz, "nfedata", TOrvoTipoCampo::tcDat) +
                    dfe::resposta::DataHora(raiz, "nfehora", TOrvoTipoCampo::tcHor);
    Response.CodigoVerificacao = Texto(raiz, "nfeautenticacao");
    Response.Link = foundation::SubstituirTextoRapido(Texto(raiz, "nfelink"), "&amp;", "&");
    if (rtl::Utf8UpperCase(Texto(raiz, "nfestatus")) == "SIM") Response.DescSituacao = "NFSe Cancelada";
    Response.Sucesso = Response.Situacao == "OK";
    if (!Response.Sucesso) {
      LerListaMensagens(raiz, Response, "", "okk");
      if (Response.Erros.Count() == 0) AdicionarErroProprio(Response, Cod201, Desc201);
      // A refused query returns no NFS-e: nothing is stored.
      return;
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = Response.NumeroRps.empty() ? nullptr : notas.FindByRps(Response.NumeroRps);
    if (!nota && !Response.NumeroNota.empty()) nota = notas.FindByNFSe(Response.NumeroNota);
    std::string documento = XmlDoNoComNameSpaces(raiz);
    // The answer names the note and holds none of the taker, services and values: the note kept of
    // an RPS this command sent is the answer completed by that RPS, so that it prints (after the
    // send and from its file) as the note the city issued.
    if (nota) documento = NotaComRpsWebFisco(documento, nota->XmlRps);
    nota = GuardarXmlNfse(nota, documento);
    if (nota) GravarArquivoNfse(*nota);
  });
}

// ---- The cancellation ------------------------------------------------------------------------------

void TOrvoNFSeProviderWebFisco::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty() && inf.NumeroRps == 0, Cod134, Desc134},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  if (!ConferirCredenciais(Response)) return;
  const bool porRps = inf.NumeroRps != 0;
  Response.ArquivoEnvio = MensagemComCredenciais("CancelaNfe", porRps ? std::to_string(inf.NumeroRps) : inf.NumeroNFSe,
                                                 porRps ? "2" : "1", CampoWebFisco("obs", inf.MotCancelamento));
}

void TOrvoNFSeProviderWebFisco::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    TRetCancelamento& ret = Response.RetCancelamento();
    const std::string texto = Texto(raiz, "okk");
    ret.MsgCanc = texto;
    ret.Link = foundation::SubstituirTextoRapido(texto, "&amp;", "&");
    if (ComecaComWebFisco(ret.Link, "https") || ComecaComWebFisco(ret.Link, "http:") ||
        ComecaComWebFisco(ret.Link, "www.")) {
      Response.Sucesso = true;
      ret.Sucesso = "SIM";
      Response.Link = ret.Link;
      return;
    }
    // Anything but a link is the service refusing the cancellation: a failure with its text.
    Response.Sucesso = false;
    ret.Sucesso = "NÃO";
    ret.Link.clear();
    if (texto.empty())
      AdicionarErroProprio(Response, Cod201, Desc201);
    else
      AdicionarErroProprio(Response, "", texto);
  });
}

}  // namespace orvo::nfse
