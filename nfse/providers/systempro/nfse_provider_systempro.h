// nfse/providers/systempro/nfse_provider_systempro.h — the SystemPro provider (ABRASF 2.01).
//
// Synchronous batches, the unit send, the range query, the cancellation and the substitution
// only. Each operation is "ns2:<operation>" holding "nfseCabecMsg" and "nfseDadosMsg", "xmlns:ns2"
// SystemPro's service namespace on the envelope, with an empty SOAP action; the sends carry header
// and message in CDATA, the range query and the cancellation escaped; the answer lies under
// "return". The batch, the cancellation and the RPS of the unit send and of the substitution are
// signed. The RPS's "Rps" group is written only for a municipality whose "Params" hold
// "GerarGrupoRps".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// SystemPro's service namespace.
inline constexpr const char* kNameSpaceServicoSystemPro = "http://service.nfse.integracao.systempro.com.br/";

class TNFSeW_SystemPro201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_SystemPro201"; }
  void AjustarOpcoesGravacao() override;
};

class TOrvoNFSeXWebserviceSystemPro201 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceSystemPro201(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                   const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderSystemPro201
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_SystemPro201, TNFSeR_ABRASFv2,
                                TOrvoNFSeXWebserviceSystemPro201> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
