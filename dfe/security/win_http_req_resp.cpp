// dfe/security/win_http_req_resp.cpp
#include "dfe/security/win_http_req_resp.h"

#include "platform/http/http_engine.h"
#include "platform/net/ssl_type.h"

namespace orvo::dfe {

bool TOrvoWinHTTPReqResp::OpenSession() {
  TOrvoWinReqResp::OpenSession();
  return AbrirSessao("WinHTTP Orvo/1.0", "localhost");
}

bool TOrvoWinHTTPReqResp::SetConnectionSSL() {
  bool ok = TOrvoWinReqResp::SetConnectionSSL();
  if (ok && UsaSSL()) FMotor->options.tls.version = net::TlsVersionOf(static_cast<net::TSSLType>(SSLType));
  return ok;
}

}  // namespace orvo::dfe
