// nfse/providers/prodaub/nfse_provider_prodaub.h — the PRODAUB provider (ABRASF 2.04).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation, the answer under "outputXML"). The declaration's Id is
// "ID_" + the RPS number's digits + series + type code; each signature's Id is "ID_ASSINATURA_"
// followed by what comes after the first "_" of the signed element's Id; a cancellation's Id is
// "ID_PEDIDO_CANCELAMENTO_" + its identification (none without an identifier attribute). Only the
// RPS (also in a unit send), the batch and the cancellation are signed. The taker goes as
// "TomadorServico"; the batch carries the provider group and its version attribute.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

class TNFSeW_PRODAUB204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_PRODAUB204"; }
  void AjustarOpcoesGravacao() override;
  void DefinirIdDeclaracao() override;
};

class TOrvoNFSeXWebservicePRODAUB204 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebservicePRODAUB204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                 const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderPRODAUB204
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_PRODAUB204, TNFSeR_ABRASFv2,
                                TOrvoNFSeXWebservicePRODAUB204> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // ` Id="ID_ASSINATURA_<the signed element's Id after its first "_">"`; none without an
  // identifier attribute.
  std::string MontarIdAssinatura(const std::string& AXml, const std::string& ADocElement,
                                 const std::string& AIdAttr) override;
  std::string MontarIdCancelamento(const std::string& A, const std::string& B, const std::string& C) override;
};

}  // namespace orvo::nfse
