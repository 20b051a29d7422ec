// nfse/providers/fgmaiss/nfse_provider_fgmaiss.h — FGMaiss municipalities run the WebFisco service on its own host, with the explicit port 443:
// the same documents, messages, settings and replies; only the base address of the SOAP actions
// differs. Its writers, readers, clients and providers of versions 1.00 and 1.01 are WebFisco's
// under FGMaiss's names.
#pragma once
#include <string>

#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/webfisco/nfse_r_webfisco.h"
#include "nfse/providers/webfisco/nfse_w_webfisco.h"

namespace orvo::nfse {

// The base address of FGMaiss's SOAP actions.
inline constexpr const char* kSoapActionURLFGMaiss = "https://www.fgmaiss.com.br:443/issqn/wservice/";

using TNFSeW_FGMaiss = TNFSeW_WebFisco;

using TNFSeW_FGMaiss101 = TNFSeW_WebFisco101;

using TNFSeR_FGMaiss = TNFSeR_WebFisco;

using TNFSeR_FGMaiss101 = TNFSeR_WebFisco101;

class TOrvoNFSeXWebserviceFGMaiss : public TOrvoNFSeXWebserviceWebFisco {
 public:
  using TOrvoNFSeXWebserviceWebFisco::TOrvoNFSeXWebserviceWebFisco;
  std::string SoapActionURL() const override { return kSoapActionURLFGMaiss; }
};

// Version 1.01 sends through the same client.
using TOrvoNFSeXWebserviceFGMaiss101 = TOrvoNFSeXWebserviceFGMaiss;

// The WebFisco family with FGMaiss's client.
using TOrvoNFSeProviderFGMaiss =
    TProvedorDeClasses<TOrvoNFSeProviderWebFisco, TNFSeW_FGMaiss, TNFSeR_FGMaiss, TOrvoNFSeXWebserviceFGMaiss>;

// The WebFisco 1.01 family with FGMaiss's client.
using TOrvoNFSeProviderFGMaiss101 =
    TProvedorDeClasses<TOrvoNFSeProviderWebFisco101, TNFSeW_FGMaiss101, TNFSeR_FGMaiss101,
                       TOrvoNFSeXWebserviceFGMaiss101>;

}  // namespace orvo::nfse
