// nfse/providers/isscamacari/nfse_provider_isscamacari.h — the ISSCamacari provider (ABRASF 2.01).
//
// The layout's service shape: "nfse:<operation>Request" with the header and the message escaped,
// "xmlns:nfse" the layout's service base on the envelope, the action that base + "/" + the
// operation, the answer under "outputXML". The RPS, the batch, the unit send, the cancellation and
// the substitution's RPS are signed; the service item is written as given. The replies are decoded
// and their CDATA marks taken out.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The layout's service shape: prefix "nfse" bound to the service base on the envelope, the action
// that base + "/" + the operation.
TFormaAbrasf2 FormaServicoAbrasf2();

class TNFSeW_ISSCamacari201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ISSCamacari201"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_ISSCamacari201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceISSCamacari201 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceISSCamacari201(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                     const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderISSCamacari201
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSCamacari201, TNFSeR_ISSCamacari201,
                                TOrvoNFSeXWebserviceISSCamacari201> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
