// nfse/providers/safeweb/nfse_provider_safeweb.h — the SafeWeb provider (ABRASF 2.0x).
//
// Asynchronous batches, the batch query, the range query, the query by RPS, the cancellation and
// the substitution. Each operation is an ASP.NET-style element named after it with
// "http://tempuri.org/" as default namespace, holding "cabecalho" and the message's own element
// ("enviarLoteRpsEnvio"...), both escaped; the SOAP action is that namespace + the operation; the
// answer lies under "<operation>Result". The header is SafeWeb's "CabecalhoEnvio" with the
// environment, the issuer's CNPJ (the web-service user, XML-escaped) and the city code.
//
// The header is made once, when the provider is configured: a change of the web-service user, the
// environment or the city afterwards reaches the header only when the provider is made again (a
// new municipality, provider or version set on the component).
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The ASP.NET services' default namespace SafeWeb's operations are in.
inline constexpr const char* kNameSpaceSafeWeb = "http://tempuri.org/";

class TNFSeW_SafeWeb200 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_SafeWeb200"; }
  void AjustarOpcoesGravacao() override;
  // "rps" + the RPS number's digits + series.
  void DefinirIdRps() override;
  // No declaration Id.
  void DefinirIdDeclaracao() override;
};

class TOrvoNFSeXWebserviceSafeWeb200 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceSafeWeb200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                 const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderSafeWeb200
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_SafeWeb200, TNFSeR_ABRASFv2,
                                TOrvoNFSeXWebserviceSafeWeb200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
};

}  // namespace orvo::nfse
