// nfse/providers/smarapd/nfse_provider_smarapd.cpp — SmarAPD's settings, its messages, its reply
// readers and its client.
#include "nfse/providers/smarapd/nfse_provider_smarapd.h"

#include <openssl/evp.h>

#include <regex>
#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// The four operations: each its own element declaring "sil", an empty action, the reply as the
// Body holds it.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSmarAPD() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "sil:nfdEntrada", TLocalNameSpace::Elemento, "", "", "nfd", TEmpacotamento::Escapado, {}},
    {TMetodo::tmConsultarLote, "sil:nfdSaida", TLocalNameSpace::Elemento, "", "", "recibo", TEmpacotamento::Escapado,
     {}},
    {TMetodo::tmConsultarLinkNFSe, "sil:urlNfd", TLocalNameSpace::Elemento, "", "", "", TEmpacotamento::Elementos, {}},
    {TMetodo::tmCancelarNFSe, "sil:nfdEntradaCancelar", TLocalNameSpace::Elemento, "", "", "nfd",
     TEmpacotamento::Escapado, {}},
  };
  return linhas;
}

const TTabelaCliente kClienteSmarAPD{OperacoesDoClienteSmarAPD, "", {}};

constexpr const char* kHashMascaradoSmarAPD = "********";

std::string ElementoHashSmarAPD(std::string_view AHash) { return ElementoComValor("hashSenha", AHash); }

// Base64 of the SHA-1 of the password upper-cased, in the Windows-1252 bytes the city hashes.
std::string HashSenhaSmarAPD(const std::string& ASenha) {
  const std::string bytes = rtl::Utf8ToCp1252(rtl::Utf8UpperCase(ASenha));
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1 indisponível");
  return foundation::EncodeBase64(std::string_view(reinterpret_cast<const char*>(resumo), tamanho));
}

// The elements of the reply root named `return`.
std::vector<const TOrvoXmlNode*> RetornosSmarAPD(const TOrvoXmlNode* ARaiz) {
  std::vector<const TOrvoXmlNode*> r;
  if (!ARaiz) return r;
  for (const TOrvoXmlNode* no : ARaiz->Childrens().FindAllAnyNs("return")) r.push_back(no);
  return r;
}

const char* kRotuloChaveSmarAPD = "&CHAVE=";
constexpr int kTamanhoChaveSmarAPD = 12;  // characters

}  // namespace

std::string DadosUsuarioSmarAPD(const TEmitenteConfNFSe& AEmitente) {
  return ElementoComValor("cpfUsuario", AEmitente.WSUser) + ElementoHashSmarAPD(HashSenhaSmarAPD(AEmitente.WSSenha));
}

// ---- The client ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceSmarAPD::TOrvoNFSeXWebserviceSmarAPD(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                         const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteSmarAPD,
                                   std::string(" xmlns:sil=\"") + kSmarAPDNameSpace + "\""),
      FDadosUsuario(DadosUsuarioSmarAPD(AOwner.Configuracoes().Geral().Emitente)) {}

std::string TOrvoNFSeXWebserviceSmarAPD::ElementoDaOperacao(const TOperacaoCliente& AOperacao,
                                                            const std::string& ADeclaracao, const std::string&,
                                                            const std::string& AMensagem) {
  const std::string nome(AOperacao.Elemento);
  std::string conteudo;
  if (AOperacao.Metodo == TMetodo::tmConsultarLinkNFSe) {
    conteudo = AMensagem;
  } else {
    conteudo = FDadosUsuario;
    if (AOperacao.Metodo == TMetodo::tmConsultarLote)
      conteudo += ElementoComValor("inscricaoMunicipal", Configuracoes().Geral().Emitente.InscMun);
    const std::string filho(AOperacao.FilhoDados);
    conteudo += "<" + filho + ">" + EmpacotarMensagem(AMensagem, AOperacao.Empacotamento) + "</" + filho + ">";
  }
  return "<" + nome + ADeclaracao + ">" + conteudo + "</" + nome + ">";
}

std::string TOrvoNFSeXWebserviceSmarAPD::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                        const std::string& ASoapHeader,
                                                        const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string enviado = ElementoHashSmarAPD(HashSenhaSmarAPD(Configuracoes().Geral().Emitente.WSSenha));
  const std::string copia = CopiaComCredencialMascarada(envelope, enviado, ElementoHashSmarAPD(kHashMascaradoSmarAPD));
  if (!copia.empty()) EnvioParaArquivo = copia;
  return envelope;
}

std::string TOrvoNFSeXWebserviceSmarAPD::TratarXmlRetornado(const std::string& AXml) {
  static const std::regex reMarca("tag &lt;([^&<>]*)&gt;");
  std::string t = TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml);
  t = AplicarPassoLimpeza({TTipoPassoLimpeza::LimparQuebrasEMarcas}, t);
  if (t.find("tag &lt;") != std::string::npos) t = std::regex_replace(t, reMarca, "tag [$1]");
  for (TTipoPassoLimpeza passo :
       {TTipoPassoLimpeza::TraduzirEntidades, TTipoPassoLimpeza::TirarPrologo, TTipoPassoLimpeza::CompactarEspacos})
    t = AplicarPassoLimpeza({passo}, t);
  return t;
}

// ---- The provider ----------------------------------------------------------------------------------

void TOrvoNFSeProviderSmarAPD::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = true;
  a.IncluirURI = false;
  UsarNameSpaceUnico(kSmarAPDNameSpace);
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRps.InfElemento = "nfd";
  m.LoteRps.DocElemento = "tbnfd";
  m.CancelarNFSe.xmlns.clear();
  // The signed cancellation is the "nfd" alone ("nfdEntradaCancelar" is the SOAP element that
  // carries it later): the whole "nfd" is signed (URI="").
  m.CancelarNFSe.InfElemento.clear();
  m.CancelarNFSe.DocElemento = "nfd";
  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "WSEntradaNfd.xsd";
  s.ConsultarLote = "WSSaidaNfd.xsd";
  s.CancelarNFSe = "WSEntradaCancelar.xsd";
  s.ConsultarLinkNFSe = "WSUtil.xsd";
  s.Validar = false;
}

void TOrvoNFSeProviderSmarAPD::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  const auto inteiro = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  const auto recusar = [&](const char* ACampo, const char* AElemento, const std::string& AValor) {
    auto* m = Response.Erros.New();
    m->Codigo = Cod800;
    m->Descricao = std::string(Desc800) + ACampo + " \"" + AValor + "\" não é um número inteiro, o único valor que a " +
                   "prefeitura aceita em " + AElemento + ".";
  };
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const TNFSe& n = notas.Items(i)->NFSe();
    const std::string serie = rtl::Trim(n.IdentificacaoRps.Serie);
    if (!inteiro(serie)) recusar("Série do RPS", "codseriedocumento", serie);
    const std::string numero = rtl::Trim(n.Numero);
    const bool numerada = inteiro(numero) && numero.find_first_not_of('0') != std::string::npos;
    if (!numerada && !inteiro(rtl::Trim(n.IdentificacaoRps.Numero)))
      recusar("Número do RPS", "numerort", rtl::Trim(n.IdentificacaoRps.Numero));
  }
  if (Response.Erros.Count() > 0) return;
  TProvedorDeClasses::MontarPedidoEmissao(Response);
}

std::string TOrvoNFSeProviderSmarAPD::AjustarTagRps(const std::string& AXml) {
  const auto conteudo = ConteudoDoPrimeiroElemento(AXml, "nfd");
  return "<nfd>" + conteudo.value_or("") + "</nfd>";
}

void TOrvoNFSeProviderSmarAPD::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = "<tbnfd>" + Params.Xml + "</tbnfd>";
}

// ---- Replies ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderSmarAPD::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                 const std::string&, const std::string&) {
  for (const TOrvoXmlNode* retorno : RetornosSmarAPD(RootNode)) {
    const std::string texto = TextoInteiro(retorno);
    if (texto.find("Erro:") == std::string::npos) {
      const std::string codigo = Texto(retorno, "Codigo");
      const std::string descricao = Texto(retorno, "Descricao");
      if (!codigo.empty() && !descricao.empty()) AdicionarErroProprio(Response, codigo, descricao);
      continue;
    }
    std::string descricao = Texto(retorno, "return");
    if (descricao.empty()) descricao = rtl::Trim(texto);
    AdicionarErroProprio(Response, "", descricao);
  }
}

void TOrvoNFSeProviderSmarAPD::Emite() {
  FReciboRecusado = false;
  TOrvoNFSeProviderProprio::Emite();
  if (FReciboRecusado) EmiteResponse().Sucesso = false;
}

void TOrvoNFSeProviderSmarAPD::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* recibo = Filho(Filho(Filho(raiz, "return"), "nfd"), "recibo");
    if (!recibo) return;
    Response.Protocolo = Texto(recibo, "codrecibo");
    Response.Data = dfe::resposta::DataHora(recibo, "datahora", TOrvoTipoCampo::tcDatVcto);
    if (Texto(recibo, "Sucesso") == "N") Response.Sucesso = false;
    FReciboRecusado = !Response.Sucesso;
  });
}

void TOrvoNFSeProviderSmarAPD::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  Response.ArquivoEnvio = "<recibo>" + ElementoComValor("codrecibo", Response.Protocolo) + "</recibo>";
}

void TOrvoNFSeProviderSmarAPD::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* retorno = Filho(raiz, "return");
    const auto lista = retorno ? retorno->Childrens().FindAllAnyNs("tbnfd") : dfe::TOrvoXmlNodeArray{};
    if (lista.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TOrvoXmlNode* tbnfd : lista) {
      const TOrvoXmlNode* nota = Filho(Filho(Filho(tbnfd, "nfdok"), "NewDataSet"), "NOTA_FISCAL");
      if (!nota) continue;
      Response.NumeroNota = Texto(nota, "NumeroNota");
      TNotaFiscal* guardada = GuardarXmlNfse(notas.FindByRps(Texto(nota, "NumeroRps")), XmlDoNoComNameSpaces(tbnfd));
      if (guardada) GravarArquivoNfse(*guardada);
    }
  });
}

void TOrvoNFSeProviderSmarAPD::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108}, {inf.SerieNFSe.empty(), Cod112, Desc112}}))
    return;
  const TConfiguracoesNFSe& c = Owner().Configuracoes();
  Response.ArquivoEnvio = ElementoComValor("codigoMunicipio", std::to_string(c.Geral().CodigoMunicipio())) +
                          ElementoComValor("numeroNfd", inf.NumeroNFSe) + ElementoComValor("serieNfd", inf.SerieNFSe) +
                          ElementoComValor("inscricaoMunicipal", foundation::FiltrarDigitos(c.Geral().Emitente.InscMun));
}

void TOrvoNFSeProviderSmarAPD::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* util = Filho(Filho(raiz, "return"), "util");
    if (!util) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    Response.Link = Texto(util, "urlAutenticidade");
    Response.Protocolo.clear();
    // The key is found in any letter case and copied as it stands (only ASCII letters are
    // upper-cased, so the positions stay those of the link).
    std::string maiusculo = Response.Link;
    for (char& c : maiusculo)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const size_t p = maiusculo.find(kRotuloChaveSmarAPD);
    if (p != std::string::npos)
      Response.Protocolo = rtl::Trim(
          rtl::Utf8Copy(std::string_view(Response.Link).substr(p + std::string_view(kRotuloChaveSmarAPD).size()), 1,
                        kTamanhoChaveSmarAPD));
  });
}

void TOrvoNFSeProviderSmarAPD::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response,
                      {{inf.NumeroNFSe.empty(), Cod108, Desc108}, {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio = "<nfd>" +
                          ElementoComValor("inscricaomunicipalemissor", foundation::FiltrarDigitos(emitente.InscMun)) +
                          ElementoComValor("numeronf", inf.NumeroNFSe) +
                          ElementoComValor("motivocancelamento", inf.MotCancelamento) +
                          ElementoComValor("datacancelamento", rtl::FormatDateTime("dd/mm/yyyy", rtl::Now())) + "</nfd>";
}

// The city's refusals are its "return" messages; the confirmation is the note itself, under the
// number asked for, in the situation "Cancelada". A reply holding neither confirms nothing.
void TOrvoNFSeProviderSmarAPD::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "return", "");
    if (Response.Erros.Count() > 0) return;
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    for (const TOrvoXmlNode* nota : ElementosDescendentes(raiz, "NOTA_FISCAL")) {
      if (!MesmoNumeroDeNota(Texto(nota, "NumeroNota"), pedida) || Texto(nota, "SituacaoNf") != "Cancelada") continue;
      Response.NumeroNota = rtl::Trim(Texto(nota, "NumeroNota"));
      Response.CodigoVerificacao = Texto(nota, "ChaveValidacao");
      Response.SucessoCanc = true;
      Response.DescSituacao = "Nota Cancelada";
      return;
    }
    CancelamentoNaoConfirmado(Response, pedida, "a situação \"Cancelada\"");
  });
}

}  // namespace orvo::nfse
