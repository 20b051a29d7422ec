// nfse/providers/aeg/nfse_provider_aeg.h — the AEG provider (ABRASF 2.02).
//
// AEG's service has operations of its own, "urn:<operation>" in the namespace
// "urn:uWSPortalInteg-IWSPortalInteg", holding only the message escaped in "nfseDadosMsg"; the
// SOAP action is that namespace, "#" and the operation; no client certificate, nothing signed.
// After the schema check each request is re-rooted in the layout's schema namespace and ends with
// "MetodoInfo": the issuer's access and authorisation keys, the version "2.02" and the request's
// own name. The answers lie in "return"/"DocumentElement" and carry "Resultado" entries.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

inline constexpr const char* kAEGNameSpaceOperacoes = "urn:uWSPortalInteg-IWSPortalInteg";

// 2.02's settings are its row (nfse_provider_aeg.cpp); the provider keeps its client of AEG's
// operations, its request rewrite and its reader of the messages.
using TOrvoNFSeXWebserviceAEG202 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

class TOrvoNFSeProviderAEG202 : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The layout's schema check, then the request re-rooted with "MetodoInfo" (keys escaped). The
  // range query takes the content of the "ConsultarNfseFaixaEnvio" the layout writes.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  // Each "Resultado" with an error text ("ResultadoErro") an error of its "ResultadoCodigo";
  // entries without one report success and add nothing.
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

extern const TOrvoNFSeProviderAEG202::TLinha kLinhaAEG202;

}  // namespace orvo::nfse
