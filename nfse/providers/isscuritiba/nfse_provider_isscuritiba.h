// nfse/providers/isscuritiba/nfse_provider_isscuritiba.h — the ISSCuritiba provider (ABRASF 1.00 in
// ISSCuritiba's schema namespace, Id attributes named "id", the batch signed), its writer and its
// client.
//
// The client speaks SOAP 1.2 ("application/soap+xml" with the action in the content type, no
// "SOAPAction" line): the operation element, named after the operation, declares the ISSCuritiba
// service namespace as its default and holds the message as elements; the action is that namespace
// followed by the operation's name; the answer lies under "<Operation>Result".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// ISSCuritiba's schema namespace (the published schema's target namespace) and service namespace.
inline constexpr const char* kISSCuritibaNameSpaceEsquema = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";
inline constexpr const char* kISSCuritibaNameSpaceServico = "http://isscuritiba.curitiba.pr.gov.br/";

// The layout's RPS with the item code as its digits ("0105") and the rate as a fraction (5 is
// 0.05), whatever the municipality's parameters say.
class TNFSeW_ISSCuritiba : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  std::string ClassName() const override { return "TNFSeW_ISSCuritiba"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_ISSCuritiba = TNFSeR_ABRASFv1;

class TOrvoNFSeXWebserviceISSCuritiba : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12> {
 public:
  TOrvoNFSeXWebserviceISSCuritiba(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderISSCuritiba
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSCuritiba, TNFSeR_ISSCuritiba,
                                TOrvoNFSeXWebserviceISSCuritiba> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The client over "application/soap+xml".
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};

}  // namespace orvo::nfse
