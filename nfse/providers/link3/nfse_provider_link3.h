// nfse/providers/link3/nfse_provider_link3.h — the Link3 provider (ABRASF 2.00).
//
// Each operation is the lower-case element "tns:<operation>" holding the message escaped, with no
// header and no parameter element; "xmlns:tns" is Link3's service namespace on the envelope and
// the SOAP action is the bare operation name. The answer lies under "return" and "outputXML". The
// RPS, the batch, the unit send and the cancellation are signed; the declaration carries no Id.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The service namespace of Link3's operations.
inline constexpr const char* kNameSpaceLink3 = "http://nfse.link3.com.br/ws";

// The ISS value and the rate always written; no Id on the declaration.
class TNFSeW_Link3200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Link3200"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_Link3200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceLink3200 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceLink3200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                               const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderLink3200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Link3200, TNFSeR_Link3200,
                                TOrvoNFSeXWebserviceLink3200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
