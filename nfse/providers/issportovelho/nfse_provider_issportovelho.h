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

// A row of the ABRASF 2.0x family (its settings, the writer's options — the special tax regime
// always written — and its client table in nfse_provider_issportovelho.cpp) with the city's own
// regime codes.
using TNFSeW_ISSPortoVelho200 = TNFSeW_ABRASFv2;
using TNFSeR_ISSPortoVelho200 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceISSPortoVelho200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderISSPortoVelho200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSPortoVelho200, TNFSeR_ISSPortoVelho200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The city's regime codes: empty for none and for a regime it does not know.
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  // A code it does not know gives no special regime and reports failure.
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
  // "<code> - <text>"; empty for none and for a regime it does not know.
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};
extern const TOrvoNFSeProviderISSPortoVelho200::TLinha kLinhaISSPortoVelho200;

}  // namespace orvo::nfse
