// nfse/providers/facundo/nfse_provider_facundo.h — Facundo municipalities run the WebFisco service on its own
// host: WebFisco's classes, versions 1.00 and 1.01, made with Facundo's base address of the SOAP
// actions (its row) and known by Facundo's names.
#pragma once
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/webfisco/nfse_r_webfisco.h"
#include "nfse/providers/webfisco/nfse_w_webfisco.h"

namespace orvo::nfse {

inline constexpr const char* kSoapActionURLFacundo = "https://www.facundo.com.br/issqn/wservice/";
inline constexpr TLinhaWebFisco kLinhaFacundo{kSoapActionURLFacundo};

using TNFSeW_Facundo = TNFSeW_WebFisco;
using TNFSeW_Facundo101 = TNFSeW_WebFisco101;
using TNFSeR_Facundo = TNFSeR_WebFisco;
using TNFSeR_Facundo101 = TNFSeR_WebFisco101;
using TOrvoNFSeXWebserviceFacundo = TOrvoNFSeXWebserviceWebFisco;
using TOrvoNFSeXWebserviceFacundo101 = TOrvoNFSeXWebserviceWebFisco;
using TOrvoNFSeProviderFacundo = TOrvoNFSeProviderWebFisco;
using TOrvoNFSeProviderFacundo101 = TOrvoNFSeProviderWebFisco101;

}  // namespace orvo::nfse
