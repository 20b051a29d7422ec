// dfe/security/win_inet_req_resp.cpp
#include "dfe/security/win_inet_req_resp.h"

namespace orvo::dfe {

bool TOrvoWinINetReqResp::OpenSession() {
  TOrvoWinReqResp::OpenSession();
  return AbrirSessao("WinINet Orvo/1.0", "");
}

}  // namespace orvo::dfe
