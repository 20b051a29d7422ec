// dfe/security/win_req_resp_class.h — an HTTP request/response client with the fixed steps of
// one exchange (session, connection, request, certificate, security settings, proxy user,
// headers, body, reply, redirects), their trace lines and their error messages. Two clients
// carry the steps out (win_http_req_resp.h, win_inet_req_resp.h); both send through the one
// HTTP engine of the system, so they differ only where their settings differ.
//
// The server's certificate is checked unless VerificarServidor is off (a trace line says so).
// The client certificate is a PKCS#12 with its password.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/security/dfe_ssl_base.h"
#include "foundation/base.h"
#include "platform/net/tls_context.h"

namespace orvo::http {
class HttpEngine;
struct HttpResponse;
}  // namespace orvo::http

namespace orvo::dfe {

// A failed step of the client; the message is the whole payload.
class EOrvoWinReqResp : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

class TOrvoWinReqResp {
 public:
  TOrvoWinReqResp();
  // Runs Abortar.
  virtual ~TOrvoWinReqResp();
  TOrvoWinReqResp(const TOrvoWinReqResp&) = delete;
  TOrvoWinReqResp& operator=(const TOrvoWinReqResp&) = delete;

  // Method "GET", MimeType "text/html", Charsets "utf-8", empty action, body and header lists,
  // no certificate, SSLType LT_all, TimeOut 10000, codes 0; URL, proxy and log file are kept.
  void Clear();

  const std::string& URL() const { return FURL; }
  // A new URL is split into Prot, Host, Port and URI (port 80 or 443 when it names none).
  void SetURL(const std::string& AValue);
  const std::string& Prot() const { return FProt; }
  const std::string& Host() const { return FHost; }
  const std::string& Port() const { return FPort; }
  const std::string& URI() const { return FURI; }
  // The port as a number; 443 for HTTPS and 80 otherwise when Port is not a number.
  int PortNumber() const;
  const std::string& Method() const { return FMethod; }
  // Stored upper-cased.
  void SetMethod(const std::string& AValue);
  std::string MimeType = "text/html";
  std::string Charsets = "utf-8";
  std::string SOAPAction;
  std::string Data;  // the request body (bytes)
  bool EncodeDataToUTF8 = false;
  foundation::THttpHeader HeaderReq;
  foundation::THttpHeader HeaderResp;
  // The client certificate with its key; empty for none.
  net::TlsCredential CertContext;
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  // ProxyHost, plus ":" and ProxyPort when the port is a non-zero number.
  std::string ProxyHostAndPort() const;
  TSSLType SSLType = LT_all;
  int32_t TimeOut = 10000;  // milliseconds
  bool VerificarServidor = true;
  std::string ArquivoCA;
  std::string LogFile;  // trace lines; empty for none
  int32_t HttpResultCode = 0;
  int32_t InternalErrorCode = 0;

  // Data := DataToPost, Method := "POST", then Execute.
  void Execute(const std::string& DataToPost, std::string& AResp);
  // One exchange; the last reply's body in Resp. Redirects (301, 302, 303, 307) are followed up
  // to 10 times.
  virtual void Execute(std::string& Resp);
  // Closes the exchange (from any thread): the pending step fails and the next step raises
  // "Conexão foi abortada".
  virtual void Abortar();
  // "Erro: <code> - <text>" of a socket, TLS or HTTP library error code; empty for 0.
  virtual std::string GetWinInetError(int32_t ErrorCode);

 protected:
  virtual int32_t GetHttpResultCode();
  virtual bool SessionOpened();
  virtual void InitExecute();
  virtual bool OpenSession();
  virtual bool OpenConnection();
  virtual bool OpenRequest();
  virtual bool SetHeaderReq();
  virtual bool SendData(const std::string& ABody);
  virtual bool ReceiveResponse();
  // Bytes copied into the buffer; 0 at the end, -1 on failure.
  virtual int32_t ReadData(char* ABuffer, int32_t ASize);
  virtual bool SetConnectionTimeOut();
  virtual bool SetConnectionSSL();
  virtual bool SetConnectionCertificate();
  virtual bool SetConnectionSecurityFlags();
  virtual bool SetProxyUser();
  virtual void CloseConnection();

  // Opens the session with the client's agent name; with a proxy host, through it unless the
  // URL's host is one of `ASemProxy` (comma-separated).
  bool AbrirSessao(const std::string& AAgente, const std::string& ASemProxy);
  void Trace(const std::string& AText);
  // Raises "Conexão foi abortada" when the session was closed.
  void VerificarAbortado();
  bool UsaSSL() const;
  bool ComCertificado() const { return UsaSSL() && !CertContext.empty(); }
  // The header block of a send (composed once per send).
  std::string MontarCabecalho();
  void AdjustForRedirection();

  std::unique_ptr<http::HttpEngine> FMotor;
  std::unique_ptr<http::HttpResponse> FResposta;
  std::string FAgente;  // the client's agent name
  size_t FLidos = 0;
  int FRedirections = 0;
  std::atomic<bool> FpSession{false};
  std::atomic<bool> FpConnection{false};
  std::atomic<bool> FpRequest{false};

 private:
  void Passo(bool AOk, const char* AMensagem);

  std::string FURL, FProt, FHost, FPort, FURI;
  std::string FMethod = "GET";
};

}  // namespace orvo::dfe
