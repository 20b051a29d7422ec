// nfse/providers/sispmjp/nfse_provider_sispmjp.h — the SisPMJP provider (ABRASF 2.02).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"); the batch is signed. The
// service item goes without formatting and without its leading zero, rates with two decimals; each
// note's ISS value is written only for the regimes the city taxes by the note: a micro-enterprise
// of the municipality, or, outside the Simples Nacional, a micro or small enterprise.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

class TNFSeW_SisPMJP202 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_SisPMJP202"; }
  void AjustarOpcoesGravacao() override;
  // The note's ISS value always or never written by its regime, then the layout's RPS.
  bool GerarXml() override;
};

class TOrvoNFSeXWebserviceSisPMJP202 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceSisPMJP202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                 const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderSisPMJP202
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_SisPMJP202, TNFSeR_ABRASFv2,
                                TOrvoNFSeXWebserviceSisPMJP202> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
