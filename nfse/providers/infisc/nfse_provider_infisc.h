// nfse/providers/infisc/nfse_provider_infisc.h — the Infisc provider of Infisc's own layout,
// version 1.00 (TOrvoNFSeProviderInfisc) and 1.01 (TOrvoNFSeProviderInfisc101): each note is
// written and read in the layout of nfse_w_infisc.h / nfse_r_infisc.h, the data version of the
// notes being "1.00" or "1.1".
#pragma once
#include <memory>
#include <string>

#include "nfse/provider/nfse_provider_proprio.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The Infisc service namespace of a service address: its scheme and host followed by "/"
// ("https://cidade.exemplo.com.br/" for "https://cidade.exemplo.com.br/services/nfse/ws/Servicos").
std::string NameSpaceInfisc(const std::string& AURL);

// Infisc's SOAP 1.1 client: each request goes plain inside its operation's request element
// ("enviarLoteNotasRequest"...), with an empty SOAP action and the service namespace as the
// envelope's default namespace.
class TOrvoNFSeXWebserviceInfisc : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceInfisc(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                             const std::string& AMimeType);
};

class TOrvoNFSeProviderInfisc : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
};

class TOrvoNFSeProviderInfisc101 : public TOrvoNFSeProviderInfisc {
 public:
  using TOrvoNFSeProviderInfisc::TOrvoNFSeProviderInfisc;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
};

}  // namespace orvo::nfse
