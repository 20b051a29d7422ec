// nfse/providers/ereceita/nfse_provider_ereceita.h — the eReceita provider (ABRASF 2.02).
//
// Each operation is "nfs:<operation>Request" holding "nfs:nfseCabecMsg" and "nfs:nfseDadosMsg"
// with the header and the message escaped; the answer lies under "outputXML". The namespace bound
// to "nfs" and the SOAP action base are the municipality table's "NameSpace" and "SoapAction" of
// the environment in force, read at each call: production and homologation run on different
// eReceita hosts under the same paths, and a component switched between them uses the new bases
// on its next call. The RPS, the batch, the unit send and the cancellation are signed; the
// requests go over plain TLS (no client certificate).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// Rates always written with two decimals; the item code "1.05" (formatted, no leading zero).
class TNFSeW_eReceita202 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_eReceita202"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_eReceita202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceeReceita202 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceeReceita202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProvidereReceita202
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_eReceita202, TNFSeR_eReceita202,
                                TOrvoNFSeXWebserviceeReceita202> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
