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

// The clients read the rows' tables (nfse_provider_siltecnologia.cpp).
using TOrvoNFSeXWebserviceSilTecnologia = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 1.00 is a row of the ABRASF 1.00 family.
using TOrvoNFSeProviderSilTecnologia =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_SilTecnologia, TNFSeR_SilTecnologia>;
extern const TOrvoNFSeProviderSilTecnologia::TLinha kLinhaSilTecnologia;

// ---- 2.03 ------------------------------------------------------------------------------------------

// The writer's options are the row's.
using TNFSeW_SilTecnologia203 = TNFSeW_ABRASFv2;

using TNFSeR_SilTecnologia203 = TNFSeR_ABRASFv2;

using TOrvoNFSeXWebserviceSilTecnologia203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// 2.03 is a row of the ABRASF 2.0x family (its signatures, which refer to no Id, made over the
// unit send's and the substitution's message as sent); the provider keeps its reading of the
// emission's reply.
class TOrvoNFSeProviderSilTecnologia203
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SilTecnologia203, TNFSeR_SilTecnologia203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  // The layout's reading; a failure whose reply holds "<return>" gets that element's text as an
  // error with an empty code.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
};
extern const TOrvoNFSeProviderSilTecnologia203::TLinha kLinhaSilTecnologia203;

}  // namespace orvo::nfse
