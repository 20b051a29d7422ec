#include "foundation/net/http_client.h"

#include <cstdio>
#include <utility>

#include "foundation/compress.h"
#include "foundation/crypto/openssl_utils.h"
#include "foundation/net/mime_message.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/http/http_engine.h"
#include "platform/http/system_proxy.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" sequences decoded (into the byte, or with `asCharacter` into the character with that
// code); anything else copied.
std::string PercentDecode(std::string_view text, bool asCharacter) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      int code = HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]);
      if (asCharacter)
        rtl::AppendUtf8(out, static_cast<char32_t>(code));
      else
        out += static_cast<char>(code);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string SchemeOf(std::string_view url) {
  size_t p = url.find("://");
  return p == std::string_view::npos ? "http" : rtl::Utf8LowerCase(url.substr(0, p));
}

// Scheme, host and port of a URL, lower-cased, without the login part.
std::string OriginOf(std::string_view url) {
  size_t p = url.find("://");
  size_t start = p == std::string_view::npos ? 0 : p + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string_view authority = url.substr(start, end == std::string_view::npos ? url.npos : end - start);
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  return SchemeOf(url) + "://" + rtl::Utf8LowerCase(authority);
}

bool IsRedirect(int32_t code) { return code == 301 || code == 302 || code == 303 || code == 307; }

// Trace lines are written in ANSI; bytes that are not text stay as they came.
std::string TraceBytes(std::string_view line) {
  return rtl::IsValidUtf8(line) ? TextoParaAnsi(line) : std::string(line);
}

}  // namespace

// ---- Text routines --------------------------------------------------------------------

std::string CodificarParaUrl(std::string_view texto) {
  std::string out;
  char buf[16];
  auto unit = [&](unsigned code) {
    std::snprintf(buf, sizeof buf, "%%%02X", code);
    out += buf;
  };
  size_t pos = 0;
  while (pos < texto.size()) {
    char32_t cp = rtl::NextCodePoint(texto, pos);
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '-' || cp == '.' ||
        cp == '_' || cp == '~') {
      out += static_cast<char>(cp);
    } else if (cp > 0xFFFF) {  // two UTF-16 units
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(static_cast<unsigned>(cp));
    }
  }
  return out;
}

std::string DecodificarDeUrl(std::string_view texto) { return PercentDecode(texto, true); }

std::string DecodificarEntidadesHtml(std::string_view texto) {
  std::string out;
  size_t i = 0;
  while (i < texto.size()) {
    size_t semi = texto[i] == '&' ? texto.find(';', i + 1) : std::string_view::npos;
    if (semi == std::string_view::npos) {
      out += texto[i++];
      continue;
    }
    std::string_view entity = texto.substr(i, semi - i + 1);
    std::string replaced(entity);
    if (entity.size() > 2 && entity[1] == '#') {
      bool hex = entity.size() > 3 && (entity[2] == 'x' || entity[2] == 'X');
      std::string_view digits = entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3));
      unsigned long code = 0;
      bool ok = !digits.empty();
      for (char c : digits) {
        int v = hex ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (v < 0 || code > 0x10FFFF) {
          ok = false;
          break;
        }
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(v);
      }
      if (ok && code <= 0x10FFFF) {
        replaced.clear();
        rtl::AppendUtf8(replaced, static_cast<char32_t>(code));
      }
    } else {
      replaced = TraduzirEntidadeHtml(entity);
    }
    out += replaced;
    i = semi + 1;
  }
  return out;
}

std::string CodificarElementoDeUrl(std::string_view bytes) {
  static constexpr std::string_view kept = "!$'()*,-._~";
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        kept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// ---- Query parameters -----------------------------------------------------------------

std::string TOrvoHTTPQueryParams::AsURL() const {
  std::string out;
  for (const auto& line : *this) {
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (!out.empty()) out += '&';
    out += CodificarElementoDeUrl(TextoParaAnsi(line.substr(0, eq))) + "=" +
           CodificarElementoDeUrl(TextoParaAnsi(line.substr(eq + 1)));
  }
  return out;
}

void TOrvoHTTPQueryParams::SetAsURL(std::string_view Value) {
  Clear();
  std::string text = rtl::Trim(Value);
  if (!text.empty() && text[0] == '?') text.erase(0, 1);
  std::string decoded = AnsiParaTexto(PercentDecode(TextoParaAnsi(text), false));
  if (decoded.empty()) return;
  DividirTextoDelimitado(decoded, U'&', *this, U'\0');
}

// ---- Sender ---------------------------------------------------------------------------

THTTPSend::THTTPSend() : FEngine(std::make_unique<http::HttpEngine>()) {}
THTTPSend::~THTTPSend() = default;

void THTTPSend::Clear() {
  Document.clear();
  Headers.Clear();
  OutputStream.clear();
  MimeType = "text/html";
}

void THTTPSend::Abort() { FEngine->Abort(); }

bool THTTPSend::HTTPMethod(const std::string& Method, const std::string& URL) {
  http::HttpRequest request;
  request.method = Method;
  request.url = URL;
  if (!Document.empty() && !MimeType.empty()) request.headers.push_back("Content-Type: " + MimeType);
  if (!UserAgent.empty()) request.headers.push_back("User-Agent: " + UserAgent);
  if (!UserName.empty()) request.headers.push_back("Authorization: Basic " + CodificarBase64(UserName + ":" + Password));
  for (const auto& line : Headers) request.headers.push_back(line);
  request.body = Document;

  http::HttpOptions& options = FEngine->options;
  options.proxy = {ProxyHost, ProxyPort, ProxyUser, ProxyPass};
  options.tls = TLS;
  options.connect_timeout_ms = Timeout;
  options.idle_timeout_ms = Timeout;
  options.timeout_ms = 0;
  options.reply_timeout_ms = http::EffectiveIdleTimeoutMs(Timeout);
  options.send_timeout_ms = http::SendTimeoutMs(Timeout, request.body.size());
  options.interruptible = true;
  options.version = Protocol == "1.0" ? http::HttpVersion::Http10 : http::HttpVersion::Http11;
  if (OnMonitor) {
    FEngine->OnTrace = [this](http::HttpTraceKind kind, std::string_view text) {
      bool writing = kind == http::HttpTraceKind::HeaderOut || kind == http::HttpTraceKind::DataOut;
      OnMonitor(writing, text, kind == http::HttpTraceKind::Info);
    };
  } else {
    FEngine->OnTrace = nullptr;
  }

  http::HttpResponse response = FEngine->Execute(request);
  Headers.Clear();
  for (const auto& line : response.headers) Headers.Add(line);
  OutputStream = std::move(response.body);
  ResultCode = response.status;
  ResultString = response.reason;
  LastError = response.error;
  LastErrorDesc = response.error_description;
  Document.clear();
  return response.ok();
}

// ---- Component ------------------------------------------------------------------------

TOrvoHTTP::TOrvoHTTP(TOrvoComponent* AOwner) : TOrvoComponent(AOwner) {
  FHTTPSend.OnMonitor = [this](bool writing, std::string_view text, bool info) {
    if (NivelLog < 4 && !OnQuandoGravarLog) return;
    if (info) {
      std::string note = rtl::Trim(text);
      if (StartsWith(note, "Connected to"))
        RegistrarLog("  Socket Connected", 4);
      else
        RegistrarLog("  Socket Status: HR_Info - " + note, 4);
      return;
    }
    RegistrarLog(std::string("  Socket Monitor, Writing:") + (writing ? "Yes" : "No") +
                     ", Len:" + std::to_string(text.size()),
                 4);
  };
}

TOrvoHTTP::~TOrvoHTTP() = default;

void TOrvoHTTP::SetArquivoCertificado(const std::string& Value) {
  FArquivoCertificado = rtl::Trim(Value);
  FCertificado.clear();
}
void TOrvoHTTP::SetArquivoChavePrivada(const std::string& Value) {
  FArquivoChavePrivada = rtl::Trim(Value);
  FChavePrivada.clear();
}
void TOrvoHTTP::SetArquivoPFX(const std::string& Value) {
  FArquivoPFX = rtl::Trim(Value);
  FPFX.clear();
}
void TOrvoHTTP::SetCertificado(const std::string& Value) {
  FCertificado = Value;
  FArquivoCertificado.clear();
}
void TOrvoHTTP::SetChavePrivada(const std::string& Value) {
  FChavePrivada = Value;
  FArquivoChavePrivada.clear();
}
void TOrvoHTTP::SetPFX(const std::string& Value) {
  FPFX = Value;
  FArquivoPFX.clear();
}

std::string TOrvoHTTP::SenhaPFX() const { return EmbaralharComChave(FSenhaPFX, FChaveSenha); }

void TOrvoHTTP::SetSenhaPFX(const std::string& Value) {
  if (!FChaveSenha.empty() && EmbaralharComChave(Value, FChaveSenha) == FSenhaPFX) return;
  FChaveSenha = rtl::FormatDateTime("hhnnsszzz", rtl::Now());
  FSenhaPFX = EmbaralharComChave(Value, FChaveSenha);
}

bool TOrvoHTTP::PFXInformado() const { return !FPFX.empty() || !FArquivoPFX.empty(); }
bool TOrvoHTTP::CertificadoInformado() const { return !FCertificado.empty() || !FArquivoCertificado.empty(); }
bool TOrvoHTTP::ChavePrivadaInformada() const { return !FChavePrivada.empty() || !FArquivoChavePrivada.empty(); }

std::string TOrvoHTTP::HeaderValue(std::string_view name) const {
  std::string wanted = rtl::Utf8LowerCase(name);
  for (const auto& line : FHTTPSend.Headers)
    if (rtl::Utf8LowerCase(line).find(wanted) != std::string::npos)
      return rtl::Trim(std::string_view(line).substr(std::min(name.size(), line.size())));
  return "";
}

bool TOrvoHTTP::GetRespIsUTF8() {
  if (FHTTPResponse.empty()) return false;
  std::string type = rtl::Utf8LowerCase(HeaderValue("Content-Type:"));
  if (type.find("utf-8") != std::string::npos) return true;
  if (type.find("xhtml+xml") != std::string::npos) return XmlDeclaraUtf8(FHTTPResponse);
  if (type.find("html") != std::string::npos) {
    std::string head = TrechoEntreMarcas(rtl::Utf8LowerCase(FHTTPResponse), "<head>", "</head>");
    return head.find("charset=\"utf-8\"") != std::string::npos;
  }
  return false;
}

void TOrvoHTTP::RegistrarLog(const std::string& ALinha, uint8_t Nivel) {
  if (NivelLog < Nivel) return;
  const std::string linha = LinhaParaLog(ALinha);
  bool Tratado = false;
  if (OnQuandoGravarLog) OnQuandoGravarLog(linha, Tratado);
  if (Tratado || ArqLOG.empty()) return;
  GravarLinhaDeLog(ArqLOG, TraceBytes(rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " - " + linha),
                   false);
}

void TOrvoHTTP::ApplyCredentials() {
  net::TlsCredential& c = FHTTPSend.TLS.credential;
  std::string senha = SenhaPFX();
  if (PFXInformado()) {
    if (!FPFX.empty())
      c.pkcs12 = FPFX;
    else
      c.pkcs12_file = FArquivoPFX;
    if (!senha.empty()) c.password = senha;
    return;
  }
  if (CertificadoInformado()) {
    if (!FCertificado.empty())
      c.certificate = ContemBlocoPem(FCertificado) ? CorpoDoBlocoPem(FCertificado) : FCertificado;
    else
      c.certificate_file = FArquivoCertificado;
  }
  if (ChavePrivadaInformada()) {
    if (!FChavePrivada.empty())
      c.private_key = ContemBlocoPem(FChavePrivada) ? CorpoDoBlocoPem(FChavePrivada) : FChavePrivada;
    else
      c.private_key_file = FArquivoChavePrivada;
    if (!senha.empty()) c.password = senha;
  }
}

void TOrvoHTTP::HTTPMethod(const std::string& Method, const std::string& AURL) {
  FHTTPResponse.clear();
  FURL = AURL;

  std::string encodings;
  for (auto [flag, name] : {std::pair{ecGzip, "gzip"}, {ecCompress, "compress"}, {ecDeflate, "deflate"}})
    if (ContentsEncodingCompress & flag) encodings += std::string(encodings.empty() ? "" : ", ") + name;
  if (!encodings.empty()) FHTTPSend.Headers.Add("Accept-Encoding:" + encodings);

  for (const auto& segment : FURLPathParams) {
    FURL = rtl::Trim(FURL);
    if (FURL.empty() || FURL.back() != '/') FURL += '/';
    FURL += CodificarElementoDeUrl(TextoParaAnsi(segment));
  }
  std::string query = FURLQueryParams.AsURL();
  // A URL that already has a query gets the new parameters after "&".
  if (!query.empty()) FURL += (FURL.find('?') == std::string::npos ? "?" : "&") + query;
  FHTTPSend.Headers.Add("Accept-Charset: utf-8;q=*;q=0.7");
  if (OnAntesAbrirHTTP) OnAntesAbrirHTTP(FURL);

  RegistrarLog("HTTPMethod( " + Method + ", URL: " + FURL + " )", 0);
  RegistrarLog(" - Req.Headers: " + http::MaskSecretHeaders(FHTTPSend.Headers.Text()), 3);
  if (!FHTTPSend.Document.empty()) RegistrarLog(" - Req.Body: \r\n" + FHTTPSend.Document, 0);

  if (TimeOut > 0) FHTTPSend.Timeout = TimeOut;
  ApplyCredentials();
  {
    const net::TlsCredential& c = FHTTPSend.TLS.credential;
    std::string lines;
    if (!c.pkcs12_file.empty()) lines += "Http.Sock.SSL.PFXfile: " + c.pkcs12_file + "\r\n";
    if (!c.pkcs12.empty()) lines += "Http.Sock.SSL.PFX: -- " + std::to_string(c.pkcs12.size()) + " bytes --\r\n";
    if (!c.private_key.empty())
      lines += "Http.Sock.SSL.PrivateKey: -- " + std::to_string(c.private_key.size()) + " bytes --\r\n";
    if (!c.certificate.empty())
      lines += "Http.Sock.SSL.Certificate: -- " + std::to_string(c.certificate.size()) + " bytes --\r\n";
    if (!c.private_key_file.empty()) lines += "Http.Sock.SSL.PrivateKeyFile: " + c.private_key_file + "\r\n";
    if (!c.certificate_file.empty()) lines += "Http.Sock.SSL.CertificateFile: " + c.certificate_file + "\r\n";
    if (!lines.empty()) RegistrarLog("\r\n" + lines, 4);
  }

  rtl::TStringList savedHeaders = FHTTPSend.Headers;
  std::string method = Method;
  std::string body = FHTTPSend.Document;
  std::string mimeType = FHTTPSend.MimeType;
  bool completed = FHTTPSend.HTTPMethod(method, FURL);

  // Redirections. What belongs to the first origin (its login, Authorization lines and the
  // client certificate) is not handed to another one, and an https answer never sends the
  // request on over plain http.
  const std::string firstOrigin = OriginOf(FURL);
  const std::string user = FHTTPSend.UserName;
  const std::string password = FHTTPSend.Password;
  const net::TlsCredential credential = FHTTPSend.TLS.credential;
  int redirects = 0;
  while (IsRedirect(FHTTPSend.ResultCode) && redirects < 11) {
    std::string location = HeaderValue("Location:");
    location = rtl::Trim(location.substr(0, location.find(';')));
    std::string lower = rtl::Utf8LowerCase(location);
    std::string next;
    if (StartsWith(location, "//")) {
      next = SchemeOf(FURL) + ":" + location;
    } else if (StartsWith(lower, "http://") || StartsWith(lower, "https://") || StartsWith(lower, "ftp://") ||
               StartsWith(location, "www.")) {
      next = location;
    } else if (StartsWith(location, "/")) {
      size_t dslash = FURL.find("//");
      size_t slash = FURL.find('/', dslash == std::string::npos ? 0 : dslash + 2);
      std::string base = slash == std::string::npos ? FURL : FURL.substr(0, slash);
      while (!base.empty() && base.back() == '/') base.pop_back();
      next = base + location;
    } else {
      size_t last = FURL.rfind('/');
      next = (last == std::string::npos ? std::string() : FURL.substr(0, last + 1)) + location;
    }
    if (SchemeOf(FURL) == "https" && SchemeOf(next) != "https") {
      RegistrarLog(" - Redirecionamento de https para http recusado: " + next, 0);
      break;
    }
    FURL = next;
    ++redirects;

    FHTTPSend.Clear();
    rtl::TStringList headers = savedHeaders;
    if (OriginOf(FURL) != firstOrigin) {
      for (int i = headers.Count() - 1; i >= 0; --i)
        if (rtl::Utf8LowerCase(headers[i]).rfind("authorization:", 0) == 0) headers.Delete(i);
      FHTTPSend.UserName.clear();
      FHTTPSend.Password.clear();
      FHTTPSend.TLS.credential = {};
    } else {
      FHTTPSend.UserName = user;
      FHTTPSend.Password = password;
      FHTTPSend.TLS.credential = credential;
    }
    for (const auto& line : headers) FHTTPSend.Headers.Add(line);
    int32_t code = FHTTPSend.ResultCode;
    if (code == 303 || ((code == 301 || code == 302) && method == "POST")) {
      method = "GET";
    } else {
      // The same method goes again with its body (a 307 keeps the request as it was).
      FHTTPSend.Document = body;
      FHTTPSend.MimeType = mimeType;
    }
    completed = FHTTPSend.HTTPMethod(method, FURL);
  }
  FHTTPSend.UserName = user;
  FHTTPSend.Password = password;
  FHTTPSend.TLS.credential = credential;

  FHTTPResultCode = FHTTPSend.ResultCode;
  RegistrarLog("  ResultCode: " + std::to_string(FHTTPResultCode) + " - " + FHTTPSend.ResultString, 2);
  if (FHTTPSend.LastError > 0)
    RegistrarLog("  Sock.LastError: " + std::to_string(FHTTPSend.LastError) + " - " + FHTTPSend.LastErrorDesc, 4);

  std::string encoding;
  for (const auto& line : FHTTPSend.Headers) {
    if (rtl::Utf8LowerCase(line).rfind("content-encoding:", 0) == 0) {
      encoding = rtl::Trim(std::string_view(line).substr(17));
      if (!encoding.empty()) break;
    }
  }
  std::string& received = FHTTPSend.OutputStream;
  // The bytes of a transfer that did not complete are kept as they came: a cut compressed body
  // cannot be unpacked.
  if (completed && !encoding.empty() && (encoding.find("gzip") != std::string::npos ||
                            encoding.find("compress") != std::string::npos ||
                            encoding.find("deflate") != std::string::npos)) {
    RegistrarLog("    Decompress Content", 3);
    if (received.size() >= 4 && DetectarCompressao(received) != tcNenhum)
      FHTTPResponse = DescomprimirTexto(received);
    else
      FHTTPResponse = received;
  } else {
    FHTTPResponse = received;
  }
  RegistrarLog("  Resp.Body: \r\n" + FHTTPResponse, 3);

  // A transfer that did not complete is a failure whatever status line came first.
  if (!completed || FHTTPResultCode < 200 || FHTTPResultCode > 299) {
    std::string message = "Erro HTTP: " + std::to_string(FHTTPResultCode) + " " + FHTTPSend.ResultString + "\r\n" +
                          "Socket Error: " + std::to_string(FHTTPSend.LastError) + " " + FHTTPSend.LastErrorDesc +
                          "\r\n" + "URL: " + AURL + "\r\n\r\n" + "Resposta HTTP:\r\n" +
                          FatiarEmLinhas(FHTTPResponse, 80, 20);
    RegistrarLog(message, 0);
    throw EOrvoHTTPError(message);
  }
}

void TOrvoHTTP::HTTPGet(const std::string& AURL) {
  FHTTPSend.Clear();
  HTTPMethod("GET", AURL);
}

void TOrvoHTTP::HTTPPost(const std::string& AURL) { HTTPMethod("POST", AURL); }

void TOrvoHTTP::HTTPPost(const std::string& AURL, const std::string& APostData) {
  FHTTPSend.Clear();
  FHTTPSend.Document = APostData;
  RegistrarLog("Req.Body: " + APostData, 0);
  HTTPPost(AURL);
}

void TOrvoHTTP::HTTPPut(const std::string& AURL) { HTTPMethod("PUT", AURL); }

void TOrvoHTTP::LimparHTTP() {
  RegistrarLog("LimparHTTP", 3);
  FHTTPSend.Clear();
  FURLPathParams.Clear();
  FURLQueryParams.Clear();
  FHTTPSend.Headers.Clear();
  FHTTPSend.UserName.clear();
  FHTTPSend.Password.clear();
  FHTTPResponse.clear();
  FHTTPResultCode = 0;
}

std::string TOrvoHTTP::AjustaParam(const std::string& AParam) const {
  std::string param = rtl::Trim(AParam);
  if (param.empty()) return "";
  return CodificarElementoDeUrl(TextoParaAnsi(FiltrarPelaPaginaAnsi(param)));
}

void TOrvoHTTP::LerConfiguracoesProxy() {
  http::HttpProxy proxy = http::SystemProxy("");
  SetProxyHost(proxy.host);
  SetProxyPort(proxy.port);
  SetProxyUser(proxy.user);
  SetProxyPass(proxy.password);
}

}  // namespace orvo::foundation
