// nfse/providers/siltecnologia/nfse_provider_siltecnologia.h — the SilTecnologia providers on
// ABRASF 1.00 and 2.03, their writers, readers and clients.
//
// Both sides send each message in CDATA inside "xml", the only child of the operation element,
// with an empty SOAP action, and read the answer under "return". 1.00: no client certificate,
// the batch signed. 2.03: the layout's messages signed (batch, queries, cancellation, the RPS of
// a unit send and of a substitution), rates with two decimals and always written, the service's
// description and municipality after its NBS code and never its country; a failed emission whose
// reply holds a plain "return" text keeps that text as an error.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// ---- 1.00 ------------------------------------------------------------------------------------------

using TNFSeW_SilTecnologia = TNFSeW_ABRASFv1;

using TNFSeR_SilTecnologia = TNFSeR_ABRASFv1;

class TOrvoNFSeXWebserviceSilTecnologia : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceSilTecnologia(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                    const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderSilTecnologia
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_SilTecnologia, TNFSeR_SilTecnologia,
                                TOrvoNFSeXWebserviceSilTecnologia> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

// ---- 2.03 ------------------------------------------------------------------------------------------

class TNFSeW_SilTecnologia203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_SilTecnologia203"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_SilTecnologia203 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceSilTecnologia203 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceSilTecnologia203(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                       const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderSilTecnologia203
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_SilTecnologia203, TNFSeR_SilTecnologia203,
                                TOrvoNFSeXWebserviceSilTecnologia203> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
  // The RPS's signature refers to no Id: it is made again over the unit message as sent.
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The layout's reading; a failure whose reply holds "<return>" gets that element's text as an
  // error with an empty code.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
};

}  // namespace orvo::nfse
