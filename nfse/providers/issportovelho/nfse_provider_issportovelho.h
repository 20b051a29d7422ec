// nfse/providers/issportovelho/nfse_provider_issportovelho.h — the ISSPortoVelho provider (ABRASF 2.00).
//
// The layout's service shape (ISSCamacari's requests, ISSLegal's reply clean-up); the RPS, the
// batch, the unit send, the cancellation and the substitution's RPS are signed. The special tax
// regime has the city's own codes (no "5"; "7" the individual micro-entrepreneur, "8" the
// self-employed professionals) and is always written, empty without a special regime.
#pragma once
#include <string>
#include <string_view>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The special tax regime always written.
class TNFSeW_ISSPortoVelho200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ISSPortoVelho200"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_ISSPortoVelho200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceISSPortoVelho200 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceISSPortoVelho200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                       const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderISSPortoVelho200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSPortoVelho200, TNFSeR_ISSPortoVelho200,
                                TOrvoNFSeXWebserviceISSPortoVelho200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The city's regime codes: empty for none and for a regime it does not know.
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  // A code it does not know gives no special regime and reports failure.
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  // "<code> - <text>"; empty for none and for a regime it does not know.
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

}  // namespace orvo::nfse
