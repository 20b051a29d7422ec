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

// The family's writer with the row's options: the declaration's Id "ID_" + the digits of the RPS
// number + its series + its type.
using TNFSeW_PRODAUB204 = TNFSeW_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebservicePRODAUB204 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

class TOrvoNFSeProviderPRODAUB204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_PRODAUB204, TNFSeR_ABRASFv2> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  // ` Id="ID_ASSINATURA_<the signed element's Id after its first "_">"`; none without an
  // identifier attribute.
  std::string MontarIdAssinatura(const std::string& AXml, const std::string& ADocElement,
                                 const std::string& AIdAttr) override;
  std::string MontarIdCancelamento(const std::string& A, const std::string& B, const std::string& C) override;
};
extern const TOrvoNFSeProviderPRODAUB204::TLinha kLinhaPRODAUB204;

}  // namespace orvo::nfse
