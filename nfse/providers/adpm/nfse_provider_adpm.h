// nfse/providers/adpm/nfse_provider_adpm.h — the ADPM provider (ABRASF 2.03): the layout's
// namespaces and actions with the authorisation header, rates with two decimals; the RPS, the
// unit send and the cancellation signed.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

class TNFSeW_ADPM203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ADPM203"; }
  void AjustarOpcoesGravacao() override;
};

// The layout's recipe; the escaped answer decoded and its declaration out.
class TOrvoNFSeXWebserviceADPM203 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceADPM203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                              const std::string& AMimeType);
};

class TOrvoNFSeProviderADPM203 : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ADPM203, TNFSeR_ABRASFv2,
                                                          TOrvoNFSeXWebserviceADPM203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
