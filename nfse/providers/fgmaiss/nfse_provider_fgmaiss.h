// nfse/providers/fgmaiss/nfse_provider_fgmaiss.h — FGMaiss municipalities run the WebFisco service on its own
// host, with the explicit port 443: WebFisco's classes, versions 1.00 and 1.01, made with FGMaiss's base address of the SOAP
// actions (its row) and known by FGMaiss's names.
#pragma once
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/webfisco/nfse_r_webfisco.h"
#include "nfse/providers/webfisco/nfse_w_webfisco.h"

namespace orvo::nfse {

inline constexpr const char* kSoapActionURLFGMaiss = "https://www.fgmaiss.com.br:443/issqn/wservice/";
inline constexpr TLinhaWebFisco kLinhaFGMaiss{kSoapActionURLFGMaiss};

using TNFSeW_FGMaiss = TNFSeW_WebFisco;
using TNFSeW_FGMaiss101 = TNFSeW_WebFisco101;
using TNFSeR_FGMaiss = TNFSeR_WebFisco;
using TNFSeR_FGMaiss101 = TNFSeR_WebFisco101;
using TOrvoNFSeXWebserviceFGMaiss = TOrvoNFSeXWebserviceWebFisco;
using TOrvoNFSeXWebserviceFGMaiss101 = TOrvoNFSeXWebserviceWebFisco;
using TOrvoNFSeProviderFGMaiss = TOrvoNFSeProviderWebFisco;
using TOrvoNFSeProviderFGMaiss101 = TOrvoNFSeProviderWebFisco101;

}  // namespace orvo::nfse
