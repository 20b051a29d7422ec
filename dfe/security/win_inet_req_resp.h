// dfe/security/win_inet_req_resp.h — the request/response client with the WinINet settings:
// agent "WinINet Orvo/1.0", the proxy for every host, and any TLS version the server agrees on.
#pragma once
#include "dfe/security/win_req_resp_class.h"

namespace orvo::dfe {

class TOrvoWinINetReqResp : public TOrvoWinReqResp {
 protected:
  bool OpenSession() override;
};

}  // namespace orvo::dfe
