// dfe/security/win_http_req_resp.h — the request/response client with the WinHTTP settings:
// agent "WinHTTP Orvo/1.0", a proxy bypassed for localhost, and the TLS version pinned by
// SSLType.
#pragma once
#include "dfe/security/win_req_resp_class.h"

namespace orvo::dfe {

class TOrvoWinHTTPReqResp : public TOrvoWinReqResp {
 protected:
  bool OpenSession() override;
  bool SetConnectionSSL() override;
};

}  // namespace orvo::dfe
