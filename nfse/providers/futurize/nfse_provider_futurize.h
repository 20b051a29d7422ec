// nfse/providers/futurize/nfse_provider_futurize.h — the Futurize provider (ABRASF 2.02) and its
// web-service client.
//
// Every Futurize municipality gets this provider, whatever version its table gives. The emission
// goes one RPS at a time unless asked otherwise; a synchronous batch travels as
// "EnviarLoteRpsEnvio" and its answer comes under "EnviarLoteRpsResposta". The city's service takes
// no client certificate. The RPS, the unit send and the cancellation are signed. The client is the
// ABRASF 2.0x request shape over SOAP 1.1; the CDATA marks of its replies are taken out.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceFuturize202 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceFuturize202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                  const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderFuturize202 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};

}  // namespace orvo::nfse
