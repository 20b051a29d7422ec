// dfe/security/dfe_http_openssl.h — the facade's HTTP back end for httpOpenSSL: one exchange
// over the HTTP engine with OpenSSL for TLS. The client certificate goes to the TLS layer as
// PKCS#12 bytes with their password, so it works with any crypto back end that can hand the
// certificate out in that form. An HTTP status outside 2xx is no error here: the facade decides.
#pragma once
#include <memory>
#include <string>

#include "dfe/security/dfe_ssl_base.h"

namespace orvo::http {
class HttpEngine;
struct HttpRequest;
}  // namespace orvo::http

namespace orvo::dfe {

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpOpenSSL(TDFeSSL* ADFeSSL);
  ~TDFeHttpOpenSSL() override;

  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL* ADFeSSL) const override;
  // Takes the facade's proxy, certificate, TLS version and time-out, and builds the request:
  // Content-Type, User-Agent, the quoted SOAPAction, the caller's header lines, the body.
  void PrepararConexao() override;
  // The socket's description of the last failure; when it has none, the last message this
  // transport raised.
  std::string LastErrorDesc() override;
  void Execute() override;
  // Ends the exchange under way (from any thread).
  void Abortar() override;

  // The request as prepared for the next exchange (method and URL are set by Execute).
  const http::HttpRequest& Requisicao() const { return *FRequisicao; }

 private:
  std::unique_ptr<http::HttpEngine> FHTTP;
  std::unique_ptr<http::HttpRequest> FRequisicao;
  std::string FLastErrorMsg;
  std::string FErroSocket;  // the socket's description of the last failure
};

// The TLS-method check of an exchange: empty when the OpenSSL library offers the method of the
// TLS version, else "<library version>, não suporta <LT_name>".
std::string VerificarMetodoTls(TSSLType ASSLType);
// "LT_TLSv1_2" and the other value names.
std::string SSLTypeParaTexto(TSSLType ASSLType);

}  // namespace orvo::dfe
