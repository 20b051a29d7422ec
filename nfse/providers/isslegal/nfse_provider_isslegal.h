// nfse/providers/isslegal/nfse_provider_isslegal.h — the ISSLegal provider (ABRASF 2.03).
//
// ISSCamacari's request shape (the layout's service shape); every request carries the header
// "Authorization" with the issuer's authorisation key (empty when none is configured). Nothing is
// signed. The replies are decoded and their declaration taken out.
#pragma once
#include <span>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The replies' clean-up: the Body's content, the escaped answer decoded, its declaration out.
std::span<const TPassoLimpeza> LimpezaISSLegal();

using TNFSeW_ISSLegal203 = TNFSeW_ABRASFv2;

class TNFSeR_ISSLegal203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceISSLegal203 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceISSLegal203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderISSLegal203
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSLegal203, TNFSeR_ISSLegal203,
                                TOrvoNFSeXWebserviceISSLegal203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
