// nfse/providers/issdigital/nfse_w_issdigital.h — the ISSDigital RPS writer on ABRASF 2.00.
//
// The layout's RPS with ISSDigital's choices: the service list item without its dot and without a
// leading zero; the ISS value, the rate, "Producao" and the issuer's web-service password and
// secret phrase ("Senha", "FraseSecreta" in "Prestador") always written; the RPS with its Id.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeW_ISSDigital200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ISSDigital200"; }

  void AjustarOpcoesGravacao() override;
};

}  // namespace orvo::nfse
