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

class TNFSeW_FGMaiss : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
  std::string ClassName() const override { return "TNFSeW_FGMaiss"; }
};

class TNFSeW_FGMaiss101 : public TNFSeW_WebFisco101 {
 public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
  std::string ClassName() const override { return "TNFSeW_FGMaiss101"; }
};

class TNFSeR_FGMaiss : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
  std::string ClassName() const override { return "TNFSeR_FGMaiss"; }
};

class TNFSeR_FGMaiss101 : public TNFSeR_WebFisco101 {
 public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
  std::string ClassName() const override { return "TNFSeR_FGMaiss101"; }
};

class TOrvoNFSeXWebserviceFGMaiss : public TOrvoNFSeXWebserviceWebFisco {
 public:
  using TOrvoNFSeXWebserviceWebFisco::TOrvoNFSeXWebserviceWebFisco;
  std::string SoapActionURL() const override { return kSoapActionURLFGMaiss; }
};

class TOrvoNFSeXWebserviceFGMaiss101 : public TOrvoNFSeXWebserviceFGMaiss {
 public:
  using TOrvoNFSeXWebserviceFGMaiss::TOrvoNFSeXWebserviceFGMaiss;
};

class TOrvoNFSeProviderFGMaiss
    : public TProvedorDeClasses<TOrvoNFSeProviderWebFisco, TNFSeW_FGMaiss, TNFSeR_FGMaiss, TOrvoNFSeXWebserviceFGMaiss> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
};

class TOrvoNFSeProviderFGMaiss101 : public TProvedorDeClasses<TOrvoNFSeProviderWebFisco101, TNFSeW_FGMaiss101,
                                                              TNFSeR_FGMaiss101, TOrvoNFSeXWebserviceFGMaiss101> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
};

}  // namespace orvo::nfse
