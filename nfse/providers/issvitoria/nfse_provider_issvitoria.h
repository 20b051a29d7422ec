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

// The tax values and the ISS value always written.
class TNFSeW_ISSVitoria200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ISSVitoria200"; }
  void AjustarOpcoesGravacao() override;
};

class TNFSeR_ISSVitoria200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TOrvoNFSeXWebserviceISSVitoria200 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceISSVitoria200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                    const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderISSVitoria200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSVitoria200, TNFSeR_ISSVitoria200,
                                TOrvoNFSeXWebserviceISSVitoria200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;

  // "A31" is always an alert and never an error; every other code as the layout says.
  bool CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                          const std::string& ACorrecao) override;
  bool CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                        const std::string& ACorrecao) override;
};

}  // namespace orvo::nfse
