// dfe/security/win_req_resp_class.cpp
#include "dfe/security/win_req_resp_class.h"

#include <cstdio>

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "platform/http/http_engine.h"
#include "platform/net/socket_error.h"
#include "platform/net/ssl_type.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

const char* verdadeiro(bool b) { return b ? "True" : "False"; }

// Texts of the codes the system tables have no words for.
std::string texto_do_codigo(int32_t codigo) {
  switch (codigo) {
    case 12002: return "TimeOut de Requisição";
    case 12007: return "O nome do servidor não pode ser resolvido";
    case 12029: return "Conexão com o Servidor falhou";
    case 12030:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi "
             "encontrado";
    case 12031: return "A conexão com o servidor foi redefinida";
    case 12045: return "Certificado raiz não é confiável pelo provedor de confiança";
    case 12057:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline";
    case 12157: return "Erro relacionado ao Canal Seguro";
    case 12175:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor";
    case 12185:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O "
             "certificado de cliente pode ter sido importado para o computador sem a chave privada";
    case 12186: return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    default: return "";
  }
}

bool eh_numero(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

TOrvoWinReqResp::TOrvoWinReqResp()
    : FMotor(std::make_unique<http::HttpEngine>()), FResposta(std::make_unique<http::HttpResponse>()) {
  Clear();
}

TOrvoWinReqResp::~TOrvoWinReqResp() { TOrvoWinReqResp::Abortar(); }

void TOrvoWinReqResp::Clear() {
  FMethod = "GET";
  MimeType = "text/html";
  Charsets = "utf-8";
  SOAPAction.clear();
  Data.clear();
  EncodeDataToUTF8 = false;
  HeaderReq.Clear();
  HeaderResp.Clear();
  CertContext = net::TlsCredential{};
  SSLType = LT_all;
  TimeOut = 10000;
  HttpResultCode = 0;
  InternalErrorCode = 0;
}

void TOrvoWinReqResp::SetURL(const std::string& AValue) {
  if (AValue == FURL) return;
  FProt.clear();
  FHost.clear();
  FPort.clear();
  FURL = AValue;
  // scheme://user:password@host:port/path?query
  std::string resto = AValue;
  size_t p = resto.find("://");
  if (p != std::string::npos) {
    FProt = resto.substr(0, p);
    resto = resto.substr(p + 3);
  } else {
    FProt = "http";
  }
  size_t fim_autoridade = resto.find_first_of("/?");
  std::string autoridade = resto.substr(0, fim_autoridade);
  std::string caminho = fim_autoridade == std::string::npos ? "" : resto.substr(fim_autoridade);
  size_t arroba = autoridade.rfind('@');
  if (arroba != std::string::npos) autoridade = autoridade.substr(arroba + 1);
  size_t dois_pontos = autoridade.rfind(':');
  size_t colchete = autoridade.rfind(']');
  if (dois_pontos != std::string::npos && (colchete == std::string::npos || dois_pontos > colchete)) {
    FHost = autoridade.substr(0, dois_pontos);
    FPort = autoridade.substr(dois_pontos + 1);
  } else {
    FHost = autoridade;
  }
  if (FPort.empty()) FPort = rtl::SameText(FProt, "https") ? "443" : "80";
  if (caminho.empty() || caminho[0] == '?') caminho = "/" + caminho;
  FURI = caminho;
}

int TOrvoWinReqResp::PortNumber() const {
  if (eh_numero(FPort) && FPort.size() < 6) return std::stoi(FPort);
  return UsaSSL() ? 443 : 80;
}

void TOrvoWinReqResp::SetMethod(const std::string& AValue) {
  std::string m = rtl::Utf8UpperCase(AValue);
  if (m != FMethod) FMethod = m;
}

std::string TOrvoWinReqResp::ProxyHostAndPort() const {
  std::string s = ProxyHost;
  if (eh_numero(ProxyPort) && ProxyPort.find_first_not_of('0') != std::string::npos) s += ":" + ProxyPort;
  return s;
}

bool TOrvoWinReqResp::UsaSSL() const { return rtl::Utf8UpperCase(FProt) == "HTTPS"; }

void TOrvoWinReqResp::Trace(const std::string& AText) {
  if (LogFile.empty()) return;
  foundation::GravarLinhaDeLog(LogFile, rtl::FormatDateTime("hh:nn:ss:zzz", rtl::Now()) + " - " + AText, false);
}

void TOrvoWinReqResp::VerificarAbortado() {
  if (!FpSession) throw EOrvoWinReqResp("Conexão foi abortada");
}

std::string TOrvoWinReqResp::GetWinInetError(int32_t ErrorCode) {
  if (ErrorCode == 0) return "";
  // The system's words for the code, else our own.
  std::string texto = rtl::Trim(net::SocketErrorKnownDescription(ErrorCode));
  if (texto.empty()) texto = texto_do_codigo(ErrorCode);
  return "Erro: " + std::to_string(ErrorCode) + " - " + texto;
}

void TOrvoWinReqResp::Passo(bool AOk, const char* AMensagem) {
  if (AOk) return;
  std::string m = AMensagem;
  m.replace(m.find("%s"), 2, GetWinInetError(InternalErrorCode));
  throw EOrvoWinReqResp(m);
}

std::string TOrvoWinReqResp::MontarCabecalho() {
  std::string host = "Host: " + FHost;
  bool porta_padrao = PortNumber() == (UsaSSL() ? 443 : 80);
  if (!porta_padrao) host += ":" + FPort;
  HeaderReq.Insert(0, host);
  if (!MimeType.empty()) {
    // A content type that already names its character set is sent as it is.
    bool tem_charset = rtl::Utf8LowerCase(MimeType).find("charset=") != std::string::npos;
    HeaderReq.AddHeader("Content-Type", Charsets.empty() || tem_charset ? MimeType : MimeType + "; charset=" + Charsets);
  }
  if (!Charsets.empty()) HeaderReq.AddHeader("Accept-Charset", Charsets);
  if (!SOAPAction.empty()) {
    std::string acao;
    for (char c : SOAPAction) acao += c == '"' ? std::string("\"\"") : std::string(1, c);
    HeaderReq.AddHeader("SOAPAction", "\"" + acao + "\"");
  }
  std::string bloco;
  for (int i = 0; i < HeaderReq.Count(); ++i) bloco += (i ? "\r\n" : "") + HeaderReq[i];
  return bloco;
}

void TOrvoWinReqResp::Execute(const std::string& DataToPost, std::string& AResp) {
  Data = DataToPost;
  SetMethod("POST");
  Execute(AResp);
}

void TOrvoWinReqResp::Execute(std::string& Resp) {
  InitExecute();
  struct Fechar {
    TOrvoWinReqResp* c;
    ~Fechar() { c->CloseConnection(); }
  } fechar{this};

  Trace("OpenSession, URL: " + FURL + ", Proxy: " + ProxyHostAndPort());
  if (ProxyHost.empty()) {
    http::HttpProxy sistema = http::SystemProxy(FURL);
    if (!sistema.host.empty()) {
      std::string texto = sistema.port.empty() ? sistema.host : sistema.host + ":" + sistema.port;
      Trace("  FindIEProxy: " + texto);
      ProxyHost = sistema.host;
      ProxyPort = sistema.port;
    }
  }
  Trace("  CheckProxyParams: " + ProxyHostAndPort());
  Passo(OpenSession(), "Falha abrindo Sessão HTTP. %s");
  Passo(SetConnectionTimeOut(), "Falha ajustando Timeout da Conexão. %s");
  Passo(SetConnectionSSL(), "Falha ajustando SSL. %s");

  Trace("OpenConnection, Port: " + FPort + ", Host: " + FHost);
  Passo(OpenConnection(), "Falha abrindo Conexão HTTP. %s");

  Trace("OpenRequest, Method: " + FMethod + ", URI: " + FURI + ", UseSSL: " + verdadeiro(UsaSSL()));
  Passo(OpenRequest(), "Falha abrindo Requisição HTTP. %s");
  Passo(SetConnectionCertificate(), "Falha ajustando certificado na Conexão. %s");
  Passo(SetConnectionSecurityFlags(), "Falha ajustando parâmetros de segurança na Conexão. %s");
  Passo(SetProxyUser(), "Falha ajustando Usuário no Proxy. %s");

  while (true) {
    Trace("Send");
    Passo(SetHeaderReq(), "Falha ajustando o Cabeçalho da Requisição. %s");
    std::string corpo = EncodeDataToUTF8 ? foundation::TextoParaUtf8(Data) : Data;
    Passo(SendData(corpo), "Falha Enviando a Requisição. %s");
    HeaderReq.Clear();

    Trace("Receive");
    Passo(ReceiveResponse(), "Falha ao Receber Resposta. %s");
    std::string cabecalho = HeaderResp.Text();
    Trace("  Response Header: " + std::to_string(cabecalho.size()) + " bytes\r\n" + cabecalho);
    Resp.clear();
    char buffer[32768];
    while (true) {
      int32_t n = ReadData(buffer, sizeof buffer);
      Trace("  BytesRead: " + std::to_string(n));
      if (n < 0) Passo(false, "Falha ao Ler Dados da Resposta. %s");
      if (n <= 0) break;
      Resp.append(buffer, static_cast<size_t>(n));
    }
    if (!Resp.empty()) Trace("  Response Data: " + std::to_string(Resp.size()) + " bytes\r\n" + Resp);
    InternalErrorCode = FResposta->error;
    HttpResultCode = GetHttpResultCode();
    bool redirecao = HttpResultCode == 301 || HttpResultCode == 302 || HttpResultCode == 303 || HttpResultCode == 307;
    if (!redirecao || FRedirections >= 10) break;
    AdjustForRedirection();
  }
}

void TOrvoWinReqResp::AdjustForRedirection() {
  ++FRedirections;
  Trace("AdjustForRedirection - " + std::to_string(FRedirections));
  std::string local = HeaderResp.GetHeaderValue("Location:");
  local = rtl::Trim(local.substr(0, local.find(';')));
  Trace("  Location: " + local);
  std::string minusculo = rtl::Utf8LowerCase(local);
  if (local.rfind("//", 0) == 0 || local.find("://") != std::string::npos || minusculo.rfind("www.", 0) == 0) {
    SetURL(local);
  } else {
    SetURL(FURL.substr(0, FURL.rfind('/') + 1) + local);
  }
  Data.clear();
  HeaderReq.Clear();
  HeaderResp.Clear();
  MimeType = "text/html";
  if ((FMethod != "GET" && HttpResultCode == 303) ||
      (FMethod == "POST" && (HttpResultCode == 301 || HttpResultCode == 302)))
    FMethod = "GET";
}

void TOrvoWinReqResp::Abortar() { CloseConnection(); }

// ---- Steps ----------------------------------------------------------------------------------

int32_t TOrvoWinReqResp::GetHttpResultCode() { return FpRequest ? FResposta->status : 0; }

bool TOrvoWinReqResp::SessionOpened() { return FpSession; }

void TOrvoWinReqResp::InitExecute() {
  CloseConnection();
  HeaderResp.Clear();
  FRedirections = 0;
}

bool TOrvoWinReqResp::OpenSession() { return true; }

bool TOrvoWinReqResp::AbrirSessao(const std::string& AAgente, const std::string& ASemProxy) {
  http::HttpOptions& o = FMotor->options;
  o = http::HttpOptions{};
  FAgente = AAgente;
  if (!ProxyHost.empty()) {
    bool sem_proxy = false;
    rtl::TStringList lista;
    lista.SetCommaText(ASemProxy);
    for (const std::string& nome : lista) sem_proxy = sem_proxy || rtl::SameText(nome, FHost);
    if (!sem_proxy) {
      o.proxy.host = ProxyHost;
      o.proxy.port = ProxyPort;
    }
  }
  FpSession = true;
  return true;
}

bool TOrvoWinReqResp::OpenConnection() {
  VerificarAbortado();
  FpConnection = true;
  return true;
}

bool TOrvoWinReqResp::OpenRequest() {
  VerificarAbortado();
  *FResposta = http::HttpResponse{};
  FpRequest = true;
  return true;
}

bool TOrvoWinReqResp::SetHeaderReq() {
  std::string bloco = MontarCabecalho();
  Trace("  SetHeaderReq:\r\n" + http::MaskSecretHeaders(bloco));
  VerificarAbortado();
  return FpRequest;
}

bool TOrvoWinReqResp::SendData(const std::string& ABody) {
  Trace("  SendData: " + std::to_string(ABody.size()) + " bytes\r\n" + ABody);
  VerificarAbortado();
  if (!FpRequest) return false;
  http::HttpRequest requisicao;
  requisicao.method = FMethod;
  requisicao.url = FURL;
  for (const std::string& linha : HeaderReq) requisicao.headers.push_back(linha);
  if (!FAgente.empty()) requisicao.headers.push_back("User-Agent: " + FAgente);
  requisicao.body = ABody;
  *FResposta = FMotor->Execute(requisicao);
  FLidos = 0;
  if (FResposta->ok()) return true;
  InternalErrorCode = FResposta->error;
  HttpResultCode = GetHttpResultCode();
  return false;
}

bool TOrvoWinReqResp::ReceiveResponse() {
  Trace("  ReceiveResponse");
  VerificarAbortado();
  if (!FpRequest) return false;
  HeaderResp.SetText(FResposta->HeaderText());
  return true;
}

int32_t TOrvoWinReqResp::ReadData(char* ABuffer, int32_t ASize) {
  Trace("  ReadData, BufferSize: " + std::to_string(ASize));
  VerificarAbortado();
  if (!FpRequest) return -1;
  size_t n = std::min(static_cast<size_t>(ASize), FResposta->body.size() - FLidos);
  FResposta->body.copy(ABuffer, n, FLidos);
  FLidos += n;
  return static_cast<int32_t>(n);
}

bool TOrvoWinReqResp::SetConnectionTimeOut() {
  Trace("  SetConnectionTimeOut " + std::to_string(TimeOut));
  VerificarAbortado();
  // Connecting, each silence and the whole exchange: a server that trickles its reply does not
  // hold the command past TimeOut (90 s without one), nor past the program's stop.
  http::BoundExchange(FMotor->options, TimeOut);
  return FpSession;
}

bool TOrvoWinReqResp::SetConnectionSSL() {
  Trace(std::string("  SetConnectionSSL, UseSSL: ") + verdadeiro(UsaSSL()));
  VerificarAbortado();
  return FpSession;
}

bool TOrvoWinReqResp::SetConnectionCertificate() {
  Trace(std::string("  SetConnectionCertificate, UseSSL: ") + verdadeiro(UsaSSL()));
  VerificarAbortado();
  FMotor->options.tls.credential = ComCertificado() ? CertContext : net::TlsCredential{};
  return FpRequest;
}

bool TOrvoWinReqResp::SetConnectionSecurityFlags() {
  Trace(std::string("  SetConnectionSecurityFlags, UseSSL: ") + verdadeiro(UsaSSL()));
  VerificarAbortado();
  FMotor->options.tls.verify_peer = VerificarServidor;
  FMotor->options.tls.ca_file = ArquivoCA;
  if (UsaSSL() && !VerificarServidor) Trace("  Certificado do servidor não verificado");
  return FpRequest;
}

bool TOrvoWinReqResp::SetProxyUser() {
  Trace("  SetProxyUser, User: " + ProxyUser);
  VerificarAbortado();
  if (!rtl::Trim(ProxyUser).empty()) {
    FMotor->options.proxy.user = ProxyUser;
    if (!rtl::Trim(ProxyPass).empty()) FMotor->options.proxy.password = ProxyPass;
  }
  return FpRequest;
}

void TOrvoWinReqResp::CloseConnection() {
  FpRequest = false;
  FpConnection = false;
  FpSession = false;
  FMotor->Abort();
}

}  // namespace orvo::dfe
