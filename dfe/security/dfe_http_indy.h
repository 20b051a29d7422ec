// dfe/security/dfe_http_indy.h — the facade's HTTP back end for httpIndy: posts the request
// body the way a SOAP request/response component does (always POST, the quoted SOAPAction, the
// request's Content-Type put in place of the component's own), with the facade's proxy, time-out
// and client certificate. The caller's extra header lines are not sent and no reply header is
// kept; the reply's real HTTP status is read.
#pragma once
#include <memory>
#include <string>

#include "dfe/security/dfe_ssl_base.h"

namespace orvo::http {
class HttpEngine;
struct HttpRequest;
}  // namespace orvo::http

namespace orvo::dfe {

class TDFeHttpIndy : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpIndy(TDFeSSL* ADFeSSL);
  ~TDFeHttpIndy() override;

  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL* ADFeSSL) const override;
  void PrepararConexao() override;
  void Execute() override;
  // Ends the exchange under way (from any thread).
  void Abortar() override;

 private:
  // Adjusts the request just before it is posted: client certificate, proxy credentials and
  // the Content-Type line.
  void AntesDePostar(http::HttpRequest& ARequisicao);

  std::unique_ptr<http::HttpEngine> FIndyReqResp;
  std::string FMimeType;
};

}  // namespace orvo::dfe
