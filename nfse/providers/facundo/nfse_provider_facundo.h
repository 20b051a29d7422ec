// nfse/providers/facundo/nfse_provider_facundo.h — Facundo municipalities run the WebFisco service on its own host:
// the same documents, messages, settings and replies; only the base address of the SOAP actions
// differs. Its writers, readers, clients and providers of versions 1.00 and 1.01 are WebFisco's
// under Facundo's names.
#pragma once
#include <string>

#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/webfisco/nfse_r_webfisco.h"
#include "nfse/providers/webfisco/nfse_w_webfisco.h"

namespace orvo::nfse {

// The base address of Facundo's SOAP actions.
inline constexpr const char* kSoapActionURLFacundo = "https://www.facundo.com.br/issqn/wservice/";

using TNFSeW_Facundo = TNFSeW_WebFisco;

using TNFSeW_Facundo101 = TNFSeW_WebFisco101;

using TNFSeR_Facundo = TNFSeR_WebFisco;

using TNFSeR_Facundo101 = TNFSeR_WebFisco101;

class TOrvoNFSeXWebserviceFacundo : public TOrvoNFSeXWebserviceWebFisco {
 public:
  using TOrvoNFSeXWebserviceWebFisco::TOrvoNFSeXWebserviceWebFisco;
  std::string SoapActionURL() const override { return kSoapActionURLFacundo; }
};

// Version 1.01 sends through the same client.
using TOrvoNFSeXWebserviceFacundo101 = TOrvoNFSeXWebserviceFacundo;

// The WebFisco family with Facundo's client.
using TOrvoNFSeProviderFacundo =
    TProvedorDeClasses<TOrvoNFSeProviderWebFisco, TNFSeW_Facundo, TNFSeR_Facundo, TOrvoNFSeXWebserviceFacundo>;

// The WebFisco 1.01 family with Facundo's client.
using TOrvoNFSeProviderFacundo101 =
    TProvedorDeClasses<TOrvoNFSeProviderWebFisco101, TNFSeW_Facundo101, TNFSeR_Facundo101,
                       TOrvoNFSeXWebserviceFacundo101>;

}  // namespace orvo::nfse
