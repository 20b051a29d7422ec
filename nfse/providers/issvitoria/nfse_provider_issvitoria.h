// nfse/providers/issvitoria/nfse_provider_issvitoria.h — the ISSVitoria provider (ABRASF 2.01).
//
// Each operation is its own element declaring the layout's namespace as default, holding
// "mensagemXML" with the message escaped; no header. The SOAP action is the layout's namespace,
// "/" and the operation; the answer lies under "<operation>Result". The RPS, the batch, the unit
// send, the cancellation and the substitution's RPS are signed. A reply message of code "A31" is
// an alert, with or without a text.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The layout's namespace: of the messages, of the operation elements, base of the actions.
inline constexpr const char* kNameSpaceISSVitoria = "http://www.abrasf.org.br/nfse.xsd";

// A row of the ABRASF 2.0x family (its settings, the writer's options — the tax values and the ISS
// value always written — and its client table in nfse_provider_issvitoria.cpp) with the city's
// alert code.
using TNFSeW_ISSVitoria200 = TNFSeW_ABRASFv2;
using TNFSeR_ISSVitoria200 = TNFSeR_ABRASFv2;
using TOrvoNFSeXWebserviceISSVitoria200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProviderISSVitoria200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSVitoria200, TNFSeR_ISSVitoria200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // "A31" is always an alert and never an error; every other code as the layout says.
  bool CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                          const std::string& ACorrecao) override;
  bool CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                        const std::string& ACorrecao) override;
};
extern const TOrvoNFSeProviderISSVitoria200::TLinha kLinhaISSVitoria200;

}  // namespace orvo::nfse
