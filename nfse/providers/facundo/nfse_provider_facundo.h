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

class TNFSeW_Facundo : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
  std::string ClassName() const override { return "TNFSeW_Facundo"; }
};

class TNFSeW_Facundo101 : public TNFSeW_WebFisco101 {
 public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
  std::string ClassName() const override { return "TNFSeW_Facundo101"; }
};

class TNFSeR_Facundo : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
  std::string ClassName() const override { return "TNFSeR_Facundo"; }
};

class TNFSeR_Facundo101 : public TNFSeR_WebFisco101 {
 public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
  std::string ClassName() const override { return "TNFSeR_Facundo101"; }
};

class TOrvoNFSeXWebserviceFacundo : public TOrvoNFSeXWebserviceWebFisco {
 public:
  using TOrvoNFSeXWebserviceWebFisco::TOrvoNFSeXWebserviceWebFisco;
  std::string SoapActionURL() const override { return kSoapActionURLFacundo; }
};

class TOrvoNFSeXWebserviceFacundo101 : public TOrvoNFSeXWebserviceFacundo {
 public:
  using TOrvoNFSeXWebserviceFacundo::TOrvoNFSeXWebserviceFacundo;
};

class TOrvoNFSeProviderFacundo
    : public TProvedorDeClasses<TOrvoNFSeProviderWebFisco, TNFSeW_Facundo, TNFSeR_Facundo, TOrvoNFSeXWebserviceFacundo> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
};

class TOrvoNFSeProviderFacundo101 : public TProvedorDeClasses<TOrvoNFSeProviderWebFisco101, TNFSeW_Facundo101,
                                                              TNFSeR_Facundo101, TOrvoNFSeXWebserviceFacundo101> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
};

}  // namespace orvo::nfse
