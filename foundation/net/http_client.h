// foundation/net/http_client.h — the general HTTP(S) client component and its helpers: the
// sender that carries one request and its answer (over the system's HTTP engine), the
// query-parameter list, URL and HTML-entity text routines, and `TOrvoHTTP`, which builds the
// final URL, offers compressed answers, presents a client certificate, follows
// redirections, decompresses the answer, tells whether it is UTF-8, writes a levelled trace
// and turns every answer outside 2xx, and every transfer that did not complete, into an
// exception with a readable message.
//
// Server certificates are checked by default (`HTTPSend().TLS`: system roots plus a CA file;
// turning the check off is a setting and shows in the trace). A redirection to another
// origin loses the Authorization lines, the login and the client certificate; one from https
// to http is not followed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "platform/net/tls_context.h"
#include "platform/rtl/string_list.h"

namespace orvo::http {
class HttpEngine;
}

namespace orvo::foundation {

// ---- Text routines --------------------------------------------------------------------

// Every character but "A"-"Z", "a"-"z", "0"-"9", "-", ".", "_", "~" becomes "%" and its
// UTF-16 code in upper-case hexadecimal with at least two digits ("é" gives %E9).
std::string CodificarParaUrl(std::string_view texto);
// "%" and two hexadecimal digits become the character with that code (0-255); anything
// else is copied.
std::string DecodificarDeUrl(std::string_view texto);
// Decimal, hexadecimal and named HTML entities replaced by their characters; an entity
// that does not convert stays as it is.
std::string DecodificarEntidadesHtml(std::string_view texto);
// The bytes URL-element encoded: all but letters, digits and ! $ ' ( ) * , - . _ ~ become
// "%" and two upper-case hexadecimal digits.
std::string CodificarElementoDeUrl(std::string_view bytes);

// ---- Query parameters -----------------------------------------------------------------

// Lines "name=value" that make a URL's query.
class TOrvoHTTPQueryParams : public rtl::TStringList {
 public:
  // The query: each line with a name gives its name and value URL-element encoded (as ANSI
  // bytes), joined by "&" in list order; every line keeps its own value, also when a name
  // repeats.
  std::string AsURL() const;
  // Clears the list and reads a query text (one leading "?" dropped), percent-decoded,
  // then split at every "&".
  void SetAsURL(std::string_view Value);
};

// ---- The sender ---------------------------------------------------------------------

// One HTTP request and its answer. Before a request: `Document` is the body, `Headers` the
// request lines; after it: `Headers` holds the answer's status line and header lines,
// `OutputStream` its body, `ResultCode`/`ResultString` its status, `LastError`/`LastErrorDesc`
// the connection failure (Windows socket numbers, 0 when the exchange went through).
class THTTPSend {
 public:
  THTTPSend();
  ~THTTPSend();
  THTTPSend(const THTTPSend&) = delete;
  THTTPSend& operator=(const THTTPSend&) = delete;

  std::string Document;
  std::string MimeType = "text/html";
  THttpHeader Headers;
  std::string UserName;
  std::string Password;
  std::string Protocol = "1.0";
  std::string UserAgent = "Mozilla/4.0 (compatible; Synapse)";
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  // Milliseconds allowed for connecting, the longest silence while the request and its body go
  // (a long upload that keeps moving is never cut), and the time for the whole reply once they
  // have gone, plus each byte of the reply come at 1 KiB a second (a large reply that keeps coming
  // at least that fast is never cut; a server that trickles its answer below it is left then:
  // LastError 10060); 0 or below: 90 seconds for each. The sending as a whole has this time plus the body's at 1 KiB a second
  // (http::SendTimeoutMs): a peer that takes a little within every silence and never the whole is
  // left then, LastError 10060 as well. A stop of the program ends the exchange at once (LastError
  // 10004).
  int32_t Timeout = 0;
  // Server checking, trusted roots, version pin and the client certificate.
  net::TlsSettings TLS;

  std::string OutputStream;
  int32_t ResultCode = 0;
  std::string ResultString;
  int32_t LastError = 0;
  std::string LastErrorDesc;

  // Sees the exchange as the engine reports it (secrets masked): `writing` for what goes out.
  std::function<void(bool writing, std::string_view text, bool info)> OnMonitor;

  // Empties the body, the header lines and the output; content type back to "text/html".
  void Clear();
  // Sends the request: "Content-Type" (with a body), "User-Agent", Basic credentials when a
  // user name is set, then `Headers`; true when a whole answer came. A transfer that did not
  // complete gives false with `LastError` set and `ResultCode` 0, whatever status line came first.
  bool HTTPMethod(const std::string& Method, const std::string& URL);
  // Ends the exchange under way from another thread.
  void Abort();

 private:
  std::unique_ptr<http::HttpEngine> FEngine;
};

// ---- The component --------------------------------------------------------------------

class EOrvoHTTPError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum THttpContentEncodingCompress { ecGzip = 1, ecCompress = 2, ecDeflate = 4 };
// A combination of THttpContentEncodingCompress.
using THttpContentsEncodingCompress = uint8_t;

using TOrvoOnAntesAbrirHTTP = std::function<void(std::string& AURL)>;

class TOrvoHTTP : public TOrvoComponent {
 public:
  explicit TOrvoHTTP(TOrvoComponent* AOwner = nullptr);
  ~TOrvoHTTP() override;

  // ---- Settings ----
  const std::string& ProxyHost() const { return FHTTPSend.ProxyHost; }
  void SetProxyHost(const std::string& Value) { FHTTPSend.ProxyHost = Value; }
  const std::string& ProxyPort() const { return FHTTPSend.ProxyPort; }
  void SetProxyPort(const std::string& Value) { FHTTPSend.ProxyPort = Value; }
  const std::string& ProxyUser() const { return FHTTPSend.ProxyUser; }
  void SetProxyUser(const std::string& Value) { FHTTPSend.ProxyUser = Value; }
  const std::string& ProxyPass() const { return FHTTPSend.ProxyPass; }
  void SetProxyPass(const std::string& Value) { FHTTPSend.ProxyPass = Value; }
  // Milliseconds allowed for connecting, for each silence and for the whole answer
  // (THTTPSend::Timeout); 0 or below leaves the sender's own limits.
  int32_t TimeOut = 90000;
  THttpContentsEncodingCompress ContentsEncodingCompress = 0;

  const std::string& ArquivoCertificado() const { return FArquivoCertificado; }
  void SetArquivoCertificado(const std::string& Value);
  const std::string& ArquivoChavePrivada() const { return FArquivoChavePrivada; }
  void SetArquivoChavePrivada(const std::string& Value);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& Value);
  const std::string& Certificado() const { return FCertificado; }
  void SetCertificado(const std::string& Value);
  const std::string& ChavePrivada() const { return FChavePrivada; }
  void SetChavePrivada(const std::string& Value);
  const std::string& PFX() const { return FPFX; }
  void SetPFX(const std::string& Value);
  // Password of the PFX or of the private key, held scrambled.
  std::string SenhaPFX() const;
  void SetSenhaPFX(const std::string& Value);

  std::string ArqLOG;
  uint8_t NivelLog = 0;
  TOrvoGravarLog OnQuandoGravarLog;
  TOrvoOnAntesAbrirHTTP OnAntesAbrirHTTP;

  // ---- State ----
  THTTPSend& HTTPSend() { return FHTTPSend; }
  const std::string& HTTPResponse() const { return FHTTPResponse; }
  int32_t HTTPResultCode() const { return FHTTPResultCode; }
  const std::string& URL() const { return FURL; }
  rtl::TStringList& URLPathParams() { return FURLPathParams; }
  TOrvoHTTPQueryParams& URLQueryParams() { return FURLQueryParams; }
  bool RespIsUTF8() { return GetRespIsUTF8(); }

  // ---- Operations, in their virtual order ----
  virtual bool PFXInformado() const;
  virtual bool CertificadoInformado() const;
  virtual bool ChavePrivadaInformada() const;
  virtual bool GetRespIsUTF8();
  virtual void HTTPGet(const std::string& AURL);
  virtual void HTTPPost(const std::string& AURL);
  virtual void HTTPPost(const std::string& AURL, const std::string& APostData);
  virtual void HTTPMethod(const std::string& Method, const std::string& AURL);

  void HTTPPut(const std::string& AURL);
  void LimparHTTP();
  // One URL parameter: trimmed, through ANSI, URL-element encoded.
  std::string AjustaParam(const std::string& AParam) const;
  // The proxy the host is set to use for plain HTTP (empty when none).
  void LerConfiguracoesProxy();

 protected:
  void RegistrarLog(const std::string& ALinha, uint8_t NivelLog = 0);
  // Every trace line passes here before it reaches the log handler or the log file: a
  // component whose requests carry a secret in the address masks it here.
  virtual std::string LinhaParaLog(const std::string& ALinha) const { return ALinha; }

 private:
  // The value of the first answer line that holds the name (any letter case).
  std::string HeaderValue(std::string_view name) const;
  void ApplyCredentials();

  THTTPSend FHTTPSend;
  std::string FHTTPResponse;
  int32_t FHTTPResultCode = 0;
  std::string FURL;
  rtl::TStringList FURLPathParams;
  TOrvoHTTPQueryParams FURLQueryParams;
  std::string FArquivoCertificado, FArquivoChavePrivada, FArquivoPFX;
  std::string FCertificado, FChavePrivada, FPFX;
  std::string FSenhaPFX;  // scrambled
  std::string FChaveSenha;
};

}  // namespace orvo::foundation
