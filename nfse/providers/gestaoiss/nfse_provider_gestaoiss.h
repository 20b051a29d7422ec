// nfse/providers/gestaoiss/nfse_provider_gestaoiss.h — the GestaoISS provider (ABRASF 2.02) and
// its web-service client.
//
// Every GestaoISS municipality gets this provider, whatever version its table gives. The client
// is the ABRASF 2.0x request shape over SOAP 1.1 (header and message escaped inside
// "nfseCabecMsg" and "nfseDadosMsg"); its replies are decoded, their declaration, the blanks
// between tags and the usual marks taken out. The RPS, the batch, the cancellation and the
// substitution are signed.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

class TOrvoNFSeXWebserviceGestaoISS202 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceGestaoISS202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                   const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderGestaoISS202 : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};

}  // namespace orvo::nfse
