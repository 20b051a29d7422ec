// nfse/providers/digifred/nfse_provider_digifred.h — the Digifred provider on ABRASF 2.00
// (municipalities not on Digifred's own API).
//
// The layout's service shape with the operation element "ns2:<Operation>Request" ("ns2" bound to
// the layout's service base on the envelope) holding "nfseCabecMsg" and "nfseDadosMsg", both
// escaped; the action the service base + "/<Operation>"; the answer escaped in "outputXML". The
// RPS, the batch, the unit send, the cancellation and the substitution's RPS are signed; the range
// query always sends its final number. The RPS writes issue and competence as date-time, rates
// with two decimals and never the service's country.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

class TNFSeW_Digifred200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_Digifred200"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_Digifred200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceDigifred200 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceDigifred200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderDigifred200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Digifred200, TNFSeR_Digifred200,
                                TOrvoNFSeXWebserviceDigifred200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
