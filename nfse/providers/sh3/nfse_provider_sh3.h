// nfse/providers/sh3/nfse_provider_sh3.h — the SH3 provider (ABRASF 2.0x).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation). The answer lies under the element the municipality
// table's parameter "ResponseTag" names, then the operation's answer element; without the
// parameter the first step of the path is empty and the reply's own content is read. Line breaks
// of the texts go as "&lt;br&gt" (as the city shows them); the ISS value and the rate are always
// written; the batch is signed.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

class TNFSeW_SH3200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_SH3200"; }
  void AjustarOpcoesGravacao() override;
};

class TOrvoNFSeXWebserviceSH3200 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceSH3200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod, const std::string& AMimeType);
  // The municipality's parameter "ResponseTag" (empty without it).
  std::string ResponseTag() const;
};

class TOrvoNFSeProviderSH3200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_SH3200, TNFSeR_ABRASFv2, TOrvoNFSeXWebserviceSH3200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
