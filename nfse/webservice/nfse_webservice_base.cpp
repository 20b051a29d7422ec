// nfse/webservice/nfse_webservice_base.cpp — the fixed steps of an NFS-e web-service call.
#include "nfse/webservice/nfse_webservice_base.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "dfe/dfe.h"
#include "dfe/dfe_web_service.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/security/dfe_ssl_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/webservice/nfse_requisicao_bem_formada.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

void SubstituirTodos(std::string& texto, std::string_view de, std::string_view para) {
  for (size_t p = 0; (p = texto.find(de, p)) != std::string::npos; p += para.size()) texto.replace(p, de.size(), para);
}

// The copy of a request saved in the folders: the issuer's access key, authorisation key and
// secret phrase masked wherever they stand (a value shorter than four characters is left, so that a
// stray one-character setting does not maul the file).
std::string Minusculas(std::string texto) {
  for (char& c : texto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto;
}

// The text without the blanks, line breaks and byte-order mark before its first character.
std::string_view SemEspacosIniciais(std::string_view texto) {
  if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
  while (!texto.empty() && std::isspace(static_cast<unsigned char>(texto.front()))) texto.remove_prefix(1);
  return texto;
}

// A web page (an error page of a proxy or of the city's server) instead of the provider's answer.
bool PaginaHtmlNoInicio(std::string_view texto) {
  const std::string inicio = Minusculas(std::string(SemEspacosIniciais(texto).substr(0, 15)));
  return inicio.starts_with("<!doctype html") || inicio.starts_with("<html");
}

// The page's title, to say which page came; empty without one.
std::string TituloDaPagina(const std::string& pagina) {
  const std::string minusculas = Minusculas(pagina);
  const size_t abre = minusculas.find("<title");
  if (abre == std::string::npos) return "";
  const size_t inicio = minusculas.find('>', abre);
  const size_t fim = minusculas.find("</title>", abre);
  if (inicio == std::string::npos || fim == std::string::npos || fim <= inicio) return "";
  return rtl::Trim(pagina.substr(inicio + 1, fim - inicio - 1));
}

// The page's text without its tags, blanks run together ("502 Bad Gateway").
std::string TextoDaPagina(const std::string& pagina) {
  std::string texto;
  bool dentro = false;
  for (const char c : pagina) {
    if (c == '<') dentro = true;
    if (!dentro) texto += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    if (c == '>') {
      dentro = false;
      texto += ' ';
    }
  }
  std::string junto;
  for (const char c : texto)
    if (c != ' ' || (!junto.empty() && junto.back() != ' ')) junto += c;
  return rtl::Trim(junto);
}

// The first characters of a reply that is no XML, as readable text (never cut inside a character).
std::string Amostra(const std::string& texto, size_t limite = 80) {
  size_t fim = std::min<size_t>(texto.size(), limite);
  while (fim > 0 && fim < texto.size() && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
  std::string amostra = rtl::InputToUtf8(texto.substr(0, fim));
  for (char& c : amostra)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return rtl::Trim(amostra) + (fim < texto.size() ? "..." : "");
}

// The end of the cause of a web page: its title, else the start of its text, after the closing
// parenthesis of the status and content type.
std::string AssuntoDaPagina(const std::string& pagina) {
  const std::string titulo = TituloDaPagina(pagina);
  if (!titulo.empty()) return ", título \"" + titulo + "\")";
  const std::string texto = TextoDaPagina(pagina);
  return texto.empty() ? ")" : "): \"" + Amostra(texto) + "\"";
}

}  // namespace

TNomesArquivosMetodo NomesArquivosDoMetodo(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return {"env-lot", "rec"};
    case TMetodo::tmConsultarSituacao: return {"con-sit", "sit"};
    case TMetodo::tmConsultarLote: return {"con-lot", "lista-nfse-con-lot"};
    case TMetodo::tmConsultarNFSePorRps: return {"con-nfse-rps", "comp-nfse"};
    case TMetodo::tmConsultarNFSe: return {"con-nfse", "lista-nfse-con"};
    case TMetodo::tmConsultarNFSePorFaixa: return {"con-nfse-fai", "lista-nfse-fai"};
    case TMetodo::tmConsultarNFSeServicoPrestado: return {"con-nfse-ser-pres", "lista-nfse-ser-pres"};
    case TMetodo::tmConsultarNFSeServicoTomado: return {"con-nfse-ser-tom", "lista-nfse-ser-tom"};
    case TMetodo::tmCancelarNFSe: return {"ped-can", "can"};
    case TMetodo::tmGerar: return {"ger-nfse", "lista-nfse-ger"};
    case TMetodo::tmGerarLote: return {"request", "response"};
    case TMetodo::tmRecepcionarSincrono: return {"env-lot-sinc", "lista-nfse-sinc"};
    case TMetodo::tmSubstituirNFSe: return {"ped-sub", "sub"};
    case TMetodo::tmAbrirSessao: return {"abr-ses", "ret-abr"};
    case TMetodo::tmFecharSessao: return {"fec-ses", "ret-fec"};
    case TMetodo::tmTeste: return {"env-lot-teste", "rec-teste"};
    case TMetodo::tmTodos: return {"request", "response"};
    case TMetodo::tmGerarToken: return {"ped-token", "ret-token"};
    case TMetodo::tmEnviarEvento: return {"env-eve", "eve"};
    case TMetodo::tmConsultarEvento: return {"con-eve", "eve"};
    case TMetodo::tmConsultarDFe: return {"con-dfe", "dfe"};
    case TMetodo::tmConsultarParam: return {"con-param", "param"};
    case TMetodo::tmConsultarSeqRps: return {"con-seqrps", "seqrps"};
    case TMetodo::tmConsultarLinkNFSe: return {"con-link", "link"};
    case TMetodo::tmConsultarNFSePorChave: return {"con-nfse-chv", "lista-nfse-chv"};
    case TMetodo::tmObterDANFSE: return {"con-nfse-chv", "lista-nfse-chv"};
  }
  return {"", ""};
}

std::string BaseURLDe(const std::string& AURL) {
  const size_t esquema = AURL.find("//");
  const size_t barra = AURL.find('/', esquema == std::string::npos ? 0 : esquema + 2);
  return barra == std::string::npos ? AURL : AURL.substr(0, barra + 1);
}

TOrvoNFSeXWebservice::TOrvoNFSeXWebservice(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                           const std::string& AMethod)
    : FOwner(&AOwner), FConfiguracoes(&AOwner.Configuracoes()), FURL(AURL), FMethod(AMethod) {
  const TNomesArquivosMetodo nomes = NomesArquivosDoMetodo(AMetodo);
  ArqEnv = nomes.ArqEnv;
  ArqResp = nomes.ArqResp;
}

TOrvoNFSeXWebservice::~TOrvoNFSeXWebservice() = default;

const TConfigGeral& TOrvoNFSeXWebservice::ConfigGeral() const {
  static const TConfigGeral padrao;
  const auto& provedor = FOwner->Provider();
  return provedor ? provedor->ConfigGeral() : padrao;
}

// ---- Log and errors ----------------------------------------------------------------------------

void TOrvoNFSeXWebservice::RegistrarLog(const std::string& AMsg, bool) {
  if (AMsg.empty()) return;
  bool tratado = false;
  FOwner->FazerLog(AMsg, tratado);
}

void TOrvoNFSeXWebservice::LevantarExcecao(const std::string& AMsg, const std::exception* E) {
  FOwner->GerarException(AMsg, E);
}

// ---- The request --------------------------------------------------------------------------------

std::string TOrvoNFSeXWebservice::EnviarRequisicao(const std::string& ASoapAction, const std::string& AMessage,
                                                   const std::vector<std::string>& ATags,
                                                   const std::vector<std::string>& ANamespaces) {
  return EnviarRequisicaoComCabecalho(ASoapAction, AMessage, "", ATags, ANamespaces);
}

std::string TOrvoNFSeXWebservice::EnviarRequisicaoComCabecalho(const std::string& ASoapAction,
                                                               const std::string& AMessage,
                                                               const std::string& ASoapHeader,
                                                               const std::vector<std::string>& ATags,
                                                               const std::vector<std::string>& ANamespaces) {
  EnvioParaArquivo.clear();
  FEnvio = MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  ConferirRequisicaoBemFormada(FEnvio);
  GravarEnvio(EnvioParaArquivo.empty() ? FEnvio : EnvioParaArquivo, MsgOrig);
  ConferirCertificado();
  Transmitir(ASoapAction);
  GravarRespostaSoap(FRetorno);

  FHtmlRetorno.clear();
  const size_t inicio = FRetorno.find("<codigo_html>");
  if (inicio != std::string::npos) {
    const std::string fim = "</codigo_html>";
    const size_t p = FRetorno.find(fim, inicio);
    FHtmlRetorno = FRetorno.substr(inicio, p == std::string::npos ? std::string::npos : p + fim.size() - inicio);
    SubstituirTodos(FHtmlRetorno, "&lt;", "<");
    SubstituirTodos(FHtmlRetorno, "&gt;", ">");
    SubstituirTodos(FHtmlRetorno, "&quot;", "\"");
  }

  std::string resposta = LocalizarRespostaXml(FRetorno, ATags);
  GravarRespostaMsg(resposta);
  return resposta;
}

void TOrvoNFSeXWebservice::VincularHttpClient() {
  HttpClient = &FOwner->SSL().SSLHttpClass();
  HttpClient->Clear();
}

std::string TOrvoNFSeXWebservice::EnvelopeSoap(const std::string& AEnvelopeNS, const std::string& AMessage,
                                               const std::string& ASoapHeader,
                                               const std::vector<std::string>& ANamespaces) const {
  std::string e = "<soapenv:Envelope xmlns:soapenv=\"" + AEnvelopeNS + "\"";
  for (const std::string& ns : ANamespaces) e += " " + ns;
  e += ">";
  e += ASoapHeader.empty() ? "<soapenv:Header/>" : "<soapenv:Header>" + ASoapHeader + "</soapenv:Header>";
  e += "<soapenv:Body>" + AMessage + "</soapenv:Body></soapenv:Envelope>";
  return e;
}

void TOrvoNFSeXWebservice::CredenciaisExigidas(std::string& AUsuario, std::string& ASenha) {
  const TEmitenteConfNFSe& emitente = FConfiguracoes->Geral().Emitente;
  AUsuario = rtl::Trim(emitente.WSUser);
  ASenha = rtl::Trim(emitente.WSSenha);
  const std::string provedor = "O provedor " + FConfiguracoes->Geral().xProvedor();
  if (AUsuario.empty())
    LevantarExcecao(provedor + " necessita que a propriedade: Configuracoes.Geral.Emitente.WSUser seja informada.");
  if (ASenha.empty())
    LevantarExcecao(provedor + " necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja informada.");
}

// ---- Files ---------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebservice::MontarPrefixoArquivo() {
  if (Prefixo.empty()) return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
  std::string p;
  for (char c : Prefixo)
    if (std::string_view(" (),-./").find(c) == std::string_view::npos) p += c;
  return p;
}

namespace {

// The extension a message saved as XML really takes: ".xml" for XML, ".json" for a JSON body,
// ".txt" for any other text (a request that went as a path, a fixed-width file).
std::string ExtensaoDoConteudo(const std::string& AConteudo) {
  const std::string corpo = rtl::Trim(foundation::TirarPrologoXml(AConteudo));
  if (corpo.starts_with("<")) return ".xml";
  if (corpo.starts_with("{") || corpo.starts_with("[")) return ".json";
  return ".txt";
}

// Whether a message holds anything but blanks and an XML declaration.
bool MensagemComConteudo(const std::string& AConteudo) {
  return !rtl::Trim(foundation::TirarPrologoXml(AConteudo)).empty();
}

// The XML file of a message taken out of its document: the message declaring the namespaces the
// document declared for it, or, where the message is no document of its own even so (several
// elements side by side, as the parts of an operation are), the whole document it came in.
std::string DocumentoDaMensagem(const std::string& AMensagem, const std::string& ADocumento) {
  const std::string declarada = foundation::XmlComNameSpacesDeclarados(AMensagem, ADocumento);
  const auto legivel = [](const std::string& texto) {
    try {
      ConferirRequisicaoBemFormada(texto);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  return legivel(declarada) || !legivel(ADocumento) ? declarada : ADocumento;
}

}  // namespace

void TOrvoNFSeXWebservice::GravarArquivo(const std::string& ANome, const std::string& AConteudo, bool ATexto) {
  if (!ATexto) {
    // An XML file is written as UTF-8 and says so: a declaration of another coding goes.
    FOwner->Gravar(ANome, foundation::XmlDeclaraUtf8(AConteudo) ? AConteudo : foundation::TirarPrologoXml(AConteudo),
                   Path);
    return;
  }
  std::string pasta, nome, extensao;
  foundation::SepararCaminhoDoArquivo(ANome, pasta, nome, extensao);
  if ((nome + extensao).empty()) throw dfe::EOrvoDFeException("Nome de arquivo não informado");
  try {
    if (pasta.empty()) pasta = Path;
    if (pasta.empty()) pasta = FConfiguracoes->Arquivos().PathSalvar();
    std::string conteudo = AConteudo;
    SubstituirTodos(conteudo, "<-><->", "");
    foundation::SobrescreverArquivo(foundation::PastaComBarra(pasta) + nome + extensao, conteudo, true);
  } catch (const std::exception& e) {
    LevantarExcecao("Erro ao salvar.", &e);
  }
}

void TOrvoNFSeXWebservice::GravarEnvio(const std::string& AEnvelope, const std::string& AMsg) {
  if (ArqEnv.empty()) return;
  // A request that goes without a body (a GET naming what it asks for in its address) has no
  // message to keep.
  const bool semCorpo = FMethod == "GET" || FMethod == "DELETE" || FMethod == "HEAD";
  if (semCorpo || !MensagemComConteudo(AMsg)) return;
  const TConfigGeral& cg = ConfigGeral();
  const std::string extensaoXml = cg.FormatoArqEnvio == TFormatoArq::tfaXml ? ExtensaoDoConteudo(AMsg) : "";
  const bool texto = cg.FormatoArqEnvio != TFormatoArq::tfaXml || extensaoXml != ".xml";
  const std::string extensao = extensaoXml.empty() ? ExtensaoDoFormato(cg.FormatoArqEnvio) : extensaoXml;
  const TEmitenteConfNFSe& emitente = FConfiguracoes->Geral().Emitente;
  if (FConfiguracoes->Geral().Salvar) {
    Prefixo = MontarPrefixoArquivo();
    // A text message file holds the message in the coding its body went in: Windows-1252 where the
    // transport sent it so, UTF-8 otherwise (a JSON body). An XML message declares the namespaces
    // it uses that its envelope declared around it.
    const std::string msg = SemCredenciais(AMsg, emitente);
    std::string arquivo =
        texto ? foundation::TirarPrologoXml(msg) : DocumentoDaMensagem(msg, SemCredenciais(AEnvelope, emitente));
    if (texto && CorpoAnsi) arquivo = rtl::Utf8ToCp1252(arquivo);
    GravarArquivo(Prefixo + "-" + ArqEnv + extensao, arquivo, texto);
  }
  if (FConfiguracoes->WebServices().Salvar) {
    Prefixo = MontarPrefixoArquivo();
    // A text envelope file holds the body's bytes as they went.
    const std::string envelope = SemCredenciais(AEnvelope, emitente);
    GravarArquivo(Prefixo + "-" + ArqEnv + "-soap" + ExtensaoDoFormato(cg.FormatoArqEnvioSoap),
                  texto && CorpoAnsi ? rtl::Utf8ToCp1252(envelope) : envelope, texto);
  }
}

void TOrvoNFSeXWebservice::GravarRespostaSoap(const std::string& ARetorno) {
  if (ArqResp.empty() || !FConfiguracoes->WebServices().Salvar || !MensagemComConteudo(ARetorno)) return;
  const TConfigGeral& cg = ConfigGeral();
  Prefixo = MontarPrefixoArquivo();
  const std::string nome = Prefixo + "-" + ArqResp + "-soap" + ExtensaoDoFormato(cg.FormatoArqRetornoSoap);
  if (cg.FormatoArqRetornoSoap != TFormatoArq::tfaXml) {
    const bool pdf = FOwner->WebService().ConsultaNFSe().InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF;
    GravarArquivo(nome, pdf ? ARetorno : SemCredenciais(foundation::TirarPrologoXml(ARetorno), FConfiguracoes->Geral().Emitente), true);
  } else {
    // The reply's bytes as text: well-formed UTF-8 kept, anything else read as Windows-1252.
    GravarArquivo(nome, SemCredenciais(rtl::InputToUtf8(ARetorno), FConfiguracoes->Geral().Emitente), false);
  }
}

void TOrvoNFSeXWebservice::GravarRespostaMsg(const std::string& AResposta) {
  if (ArqResp.empty() || !FConfiguracoes->Geral().Salvar || !MensagemComConteudo(AResposta)) return;
  const TConfigGeral& cg = ConfigGeral();
  Prefixo = MontarPrefixoArquivo();
  if (cg.FormatoArqRetorno != TFormatoArq::tfaXml) {
    const std::string nome = Prefixo + "-" + ArqResp + ExtensaoDoFormato(cg.FormatoArqRetorno);
    const bool pdf = AResposta.find("%PDF-") != std::string::npos;
    GravarArquivo(nome, pdf ? AResposta : SemCredenciais(foundation::TirarPrologoXml(AResposta), FConfiguracoes->Geral().Emitente), true);
    return;
  }
  // A body taken out of its reply declares the namespaces it uses that the reply declared around
  // it; what is no XML goes under its own extension, as text.
  const std::string extensao = ExtensaoDoConteudo(AResposta);
  const std::string resposta = SemCredenciais(rtl::InputToUtf8(AResposta), FConfiguracoes->Geral().Emitente);
  if (extensao != ".xml") {
    GravarArquivo(Prefixo + "-" + ArqResp + extensao, foundation::TirarPrologoXml(resposta), true);
    return;
  }
  GravarArquivo(Prefixo + "-" + ArqResp + extensao,
                DocumentoDaMensagem(resposta, SemCredenciais(rtl::InputToUtf8(FRetorno), FConfiguracoes->Geral().Emitente)),
                false);
}

// ---- Transmission ----------------------------------------------------------------------------------

void TOrvoNFSeXWebservice::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  if (CabecalhosHttp) {
    CabecalhosHttp(*FConfiguracoes, ConfigGeral(), AHeaderReq);
    return;
  }
  if (ConfigGeral().UseAuthorizationHeader)
    AHeaderReq.Add("Authorization: " + FConfiguracoes->Geral().Emitente.WSChaveAutoriz);
}

void TOrvoNFSeXWebservice::ConferirCertificado() {
  dfe::TDFeSSL& ssl = FOwner->SSL();
  ssl.UseCertificateHTTP = ConfigGeral().UseCertificateHTTP;
  if (ssl.UseCertificateHTTP) dfe::ConferirValidadeCertificado(*FOwner);
}

void TOrvoNFSeXWebservice::Transmitir(const std::string& ASoapAction) {
  dfe::TransmitirComEventos(*FOwner, FEnvio, FURL, ASoapAction, FMimeType, FRetorno,
                            [this](int32_t& http, int32_t& interno) { ExecutarHttp(http, interno); });
}

void TOrvoNFSeXWebservice::ConfigurarHttpClient() {
  if (!HttpClient) VincularHttpClient();
  HttpClient->URL = FURL;
  HttpClient->Method = FMethod;
  HttpClient->MimeType = FMimeType;
  DefinirCabecalhosHttp(HttpClient->HeaderReq());
  if (FMethod == "POST") HttpClient->DataReq() = CorpoAnsi ? rtl::Utf8ToCp1252(FEnvio) : FEnvio;
}

void TOrvoNFSeXWebservice::ExecutarHttp(int32_t& AHTTPResultCode, int32_t& AInternalErrorCode) {
  try {
    ConfigurarHttpClient();
    {
      struct Codigos {
        dfe::TDFeSSLHttpClass& http;
        int32_t& resultado;
        int32_t& interno;
        ~Codigos() {
          resultado = http.HTTPResultCode();
          interno = http.InternalErrorCode();
        }
      } codigos{*HttpClient, AHTTPResultCode, AInternalErrorCode};
      dfe::TDFeSSL& ssl = FOwner->SSL();
      std::lock_guard<std::mutex> trava(*ssl.HttpSendCriticalSection());
      if (ssl.UseCertificateHTTP) ssl.CarregarCertificadoSeNecessario();
      HttpClient->Execute();
    }
    FRetorno = HttpClient->DataResp();
    // An empty body and a web page are no answer of the provider: each is told by its cause,
    // with the status and content type that came.
    if (FRetorno.empty()) throw ERespostaVaziaNFSe("WebService retornou um XML vazio. (" + DescricaoDaResposta() + ")");
    if (FRetorno.find('<') != std::string::npos && FRetorno.find('>') != std::string::npos) LevantarExcecaoHttp();
  } catch (const ERespostaVaziaNFSe&) {
    throw;
  } catch (const EFalhaSoapNFSe&) {
    // The city answered, refusing: its fault is the failure, not the transfer.
    throw;
  } catch (const std::exception& e) {
    // A request the program's stop cut: the city may or may not have taken it.
    if (dfe::PedidoInterrompidoPelaParada(AInternalErrorCode)) throw dfe::EOrvoDFeException(dfe::MensagemDoPedidoAoProvedorInterrompido());
    const std::string url = HttpClient ? HttpClient->URL : FURL;
    const std::string bloco = dfe::MensagemErroInterno(AInternalErrorCode, AHTTPResultCode, url);
    // The HTTP client's own failure already names the codes, the address and the cause: told
    // once, not wrapped in the same lines again.
    const std::string proprio = e.what();
    if (proprio.starts_with(bloco)) throw dfe::EOrvoDFeException(proprio);
    const std::string ultimo = HttpClient ? HttpClient->LastErrorDesc() : std::string();
    throw dfe::EOrvoDFeException(bloco + "\r\n" + ultimo + "\r\n" + proprio);
  }
}

std::string TOrvoNFSeXWebservice::DescricaoDaResposta() const {
  std::string tipo;
  if (HttpClient)
    for (const std::string& linha : HttpClient->HeaderResp())
      if (linha.size() > 13 && rtl::SameText(linha.substr(0, 13), "Content-Type:")) tipo = rtl::Trim(linha.substr(13));
  return "HTTP " + std::to_string(HttpClient ? HttpClient->HTTPResultCode() : 0) +
         ", Content-Type: " + (tipo.empty() ? std::string("não informado") : tipo);
}

void TOrvoNFSeXWebservice::LevantarExcecaoHttp() {
  const int32_t codigo = HttpClient ? HttpClient->HTTPResultCode() : 0;
  if (codigo == 200 || codigo == 201 || codigo == 202) return;
  // Older services answer in Windows-1252 without a declaration saying so.
  const std::string xml = !rtl::IsValidUtf8(FRetorno) && FRetorno.find("encoding=") == std::string::npos
                              ? rtl::Cp1252ToUtf8(FRetorno)
                              : FRetorno;
  dfe::TOrvoXmlDocument doc;
  try {
    doc.LoadFromXml(xml);
  } catch (const std::exception&) {
    return;  // no XML: the reading of the reply says what it is
  }
  ConferirFaultSoap(doc);
}

// ---- The reply ------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebservice::ExtrairConteudoBody(const std::string& ATexto) {
  std::string corpo = foundation::ConteudoDaTagXml(ATexto, "Body", false, true, true);
  return corpo.empty() ? ATexto : corpo;
}

std::string TOrvoNFSeXWebservice::TratarXmlRetornado(const std::string& AXml) {
  // A web page (an error page of a proxy or of the city's server) is no answer of the provider:
  // told as such, with the status, the content type and the page's title (else its text).
  if (PaginaHtmlNoInicio(AXml))
    throw ERespostaIlegivelNFSe("o serviço respondeu uma página HTML em vez da resposta do provedor (" +
                                DescricaoDaResposta() + AssuntoDaPagina(AXml));
  return ExtrairConteudoBody(AXml);
}

void TOrvoNFSeXWebservice::ConferirFaultSoap(const dfe::TOrvoXmlDocument& ADoc) {
  const dfe::TOrvoXmlNode* raiz = ADoc.Root();
  if (!raiz) return;
  const dfe::TOrvoXmlNode* falha = raiz->LocalName() == FaultNode ? raiz : raiz->Childrens().FindAnyNs(FaultNode);
  // A whole envelope (an HTTP error reply is examined before its Body is taken) holds the
  // fault in its Body.
  if (!falha)
    if (const dfe::TOrvoXmlNode* corpo = raiz->Childrens().FindAnyNs("Body")) falha = corpo->Childrens().FindAnyNs(FaultNode);
  if (!falha) return;
  const auto texto = [falha](const std::string& nome) {
    const dfe::TOrvoXmlNode* n = falha->Childrens().FindAnyNs(nome);
    return n ? n->Content() : std::string();
  };
  const std::string codigo = rtl::Trim(texto(FaultCodeNode));
  const std::string mensagem = rtl::Trim(texto(FaultMsgNode));
  if (!codigo.empty() || !mensagem.empty())
    throw EFalhaSoapNFSe(codigo.empty() ? "999" : codigo, mensagem.empty() ? "Erro Desconhecido." : mensagem);
  // (SOAP 1.2: its code, reason and detail; one that gives none is told as the 1.1 fault above)
  const std::string codigo12 = rtl::Trim(texto("Code"));
  const std::string razao = rtl::Trim(texto("Reason")), detalhe = rtl::Trim(texto("Detail"));
  throw EFalhaSoapNFSe(codigo12.empty() ? "999" : codigo12,
                       razao.empty() && detalhe.empty() ? "Erro Desconhecido." : razao + " - " + detalhe);
}

void TOrvoNFSeXWebservice::FalharRespostaSemXml(const std::string& ATexto, size_t AAmostra) const {
  throw ERespostaIlegivelNFSe("a resposta não é XML (" + DescricaoDaResposta() + "): \"" + Amostra(ATexto, AAmostra) +
                              "\"");
}

std::string TOrvoNFSeXWebservice::LocalizarRespostaXml(const std::string& ARetorno,
                                                       const std::vector<std::string>& ATags) {
  std::string xml = TratarXmlRetornado(ARetorno);
  if (xml.empty()) return "";
  if (ATags.empty()) return xml;
  if (xml.find('<') == std::string::npos || xml.find('>') == std::string::npos) {
    // The operation answers XML: text without a tag (a JSON body aside) is no answer.
    const std::string_view inicio = SemEspacosIniciais(xml);
    if (inicio.starts_with("{") || inicio.starts_with("[")) return xml;
    FalharRespostaSemXml(xml);
  }
  // Older services answer in Windows-1252 without a declaration saying so: such bytes are not
  // UTF-8, the parser's default, and are read as what they are.
  if (!rtl::IsValidUtf8(xml) && xml.find("encoding=") == std::string::npos) xml = rtl::Cp1252ToUtf8(xml);

  dfe::TOrvoXmlDocument doc;
  try {
    doc.LoadFromXml(xml);
  } catch (const std::exception& e) {
    // Bytes that are not the XML the operation answers: said as such, with what came.
    throw ERespostaIlegivelNFSe("a resposta não é um XML válido (" + DescricaoDaResposta() + "): \"" + Amostra(xml) +
                                "\" (" + e.what() + ")");
  }
  ConferirFaultSoap(doc);
  const dfe::TOrvoXmlNode* raiz = doc.Root();
  if (!raiz) return "";
  const dfe::TOrvoXmlNode* no = nullptr;
  if (raiz->Name() == "a") {
    no = raiz;
  } else {
    no = raiz;
    for (const std::string& tag : ATags) {
      no = no->Childrens().FindAnyNs(tag);
      if (!no) break;
    }
    if (!no) no = raiz->Childrens().FindAnyNs(ATags.front());
    // A service that holds the answer element inline in its operation's wrapper (the Body's
    // child), where the path expects it under the first tag: the answer is that child.
    if (!no && ATags.size() > 1) no = raiz->Childrens().FindAnyNs(ATags.back());
    if (!no) no = raiz;
  }
  return UseOuterXml ? no->OuterXml() : no->Content();
}

// ---- Operations a provider's client does not offer ------------------------------------------------

void ServicoNaoImplementado(std::string_view ANome) {
  throw dfe::EOrvoDFeException("Serviço " + std::string(ANome) + " não implementado para este provedor.");
}

std::string TOrvoNFSeXWebservice::Recepcionar(const std::string&, const std::string&) { ServicoNaoImplementado("Recepcionar"); }
std::string TOrvoNFSeXWebservice::ConsultarLote(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Lote");
}
std::string TOrvoNFSeXWebservice::ConsultarSituacao(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Situação");
}
std::string TOrvoNFSeXWebservice::ConsultarNFSePorRps(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar NFSe Por RPS");
}
std::string TOrvoNFSeXWebservice::ConsultarNFSe(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar NFSe");
}
std::string TOrvoNFSeXWebservice::ConsultarNFSePorChave(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar NFSe Por Chave");
}
std::string TOrvoNFSeXWebservice::ConsultarNFSePorFaixa(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar NFSe Por Faixa");
}
std::string TOrvoNFSeXWebservice::ConsultarNFSeServicoPrestado(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Serviço Prestado NFSe");
}
std::string TOrvoNFSeXWebservice::ConsultarNFSeServicoTomado(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Serviço Tomado NFSe");
}
std::string TOrvoNFSeXWebservice::ConsultarLinkNFSe(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Link NFSe");
}
std::string TOrvoNFSeXWebservice::Cancelar(const std::string&, const std::string&) { ServicoNaoImplementado("Cancelar"); }
std::string TOrvoNFSeXWebservice::GerarNFSe(const std::string&, const std::string&) { ServicoNaoImplementado("Gerar NFSe"); }
std::string TOrvoNFSeXWebservice::RecepcionarSincrono(const std::string&, const std::string&) {
  ServicoNaoImplementado("Recepcionar Síncrono");
}
std::string TOrvoNFSeXWebservice::SubstituirNFSe(const std::string&, const std::string&) {
  ServicoNaoImplementado("Substituir NFSe");
}
std::string TOrvoNFSeXWebservice::GerarToken(const std::string&, const std::string&) { ServicoNaoImplementado("Gerar Token"); }
std::string TOrvoNFSeXWebservice::AbrirSessao(const std::string&, const std::string&) {
  ServicoNaoImplementado("Abrir Sessão");
}
std::string TOrvoNFSeXWebservice::FecharSessao(const std::string&, const std::string&) {
  ServicoNaoImplementado("Fechar Sessão");
}
std::string TOrvoNFSeXWebservice::TesteEnvio(const std::string&, const std::string&) { ServicoNaoImplementado("Teste Envio"); }
std::string TOrvoNFSeXWebservice::EnviarEvento(const std::string&, const std::string&) {
  ServicoNaoImplementado("Enviar Evento");
}
std::string TOrvoNFSeXWebservice::ConsultarEvento(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Evento");
}
std::string TOrvoNFSeXWebservice::ConsultarDFe(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar DFe");
}
std::string TOrvoNFSeXWebservice::ConsultarParam(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Parâmetro");
}
std::string TOrvoNFSeXWebservice::ConsultarSeqRps(const std::string&, const std::string&) {
  ServicoNaoImplementado("Consultar Sequencial RPS");
}
std::string TOrvoNFSeXWebservice::ObterDANFSE(const std::string&, const std::string&) {
  ServicoNaoImplementado("Obter DANFSE");
}

}  // namespace orvo::nfse
