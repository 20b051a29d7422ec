// dfe/security/dfe_http_win_api.h — the facade's HTTP back end for httpWinINet and httpWinHttp:
// one exchange through the request/response client of the facade's choice (WinINet settings
// for httpWinINet, WinHTTP settings otherwise), with the facade's proxy, certificate, TLS
// version and time-out.
#pragma once
#include <memory>
#include <string>

#include "dfe/security/dfe_ssl_base.h"
#include "dfe/security/win_req_resp_class.h"

namespace orvo::dfe {

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpWinHttp(TDFeSSL* ADFeSSL);
  ~TDFeHttpWinHttp() override;

  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL* ADFeSSL) const override;
  void PrepararConexao() override;
  // The client's text of the last error code.
  std::string LastErrorDesc() override;
  void Execute() override;
  void Abortar() override;

  TOrvoWinReqResp& WinHTTPReqResp() { return *FWinHTTPReqResp; }

 private:
  std::unique_ptr<TOrvoWinReqResp> FWinHTTPReqResp;
};

}  // namespace orvo::dfe
