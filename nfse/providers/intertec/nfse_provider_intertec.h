// nfse/providers/intertec/nfse_provider_intertec.h — Intertec: the Giap own-layout system under
// another name. Documents, headers, messages and replies are Giap's; a reply with the status 401
// is also reported as an error "401" of its own (with the message text, empty when there is none).
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/giap/nfse_provider_giap.h"
#include "nfse/providers/giap/nfse_r_giap.h"
#include "nfse/providers/giap/nfse_w_giap.h"

namespace orvo::nfse {

using TNFSeW_Intertec = TNFSeW_Giap;

using TNFSeR_Intertec = TNFSeR_Giap;

// Intertec sends through Giap's client.
using TOrvoNFSeXWebserviceIntertec = TOrvoNFSeXWebserviceGiap;

class TOrvoNFSeProviderIntertec : public TOrvoNFSeProviderGiap {
 public:
  using TOrvoNFSeProviderGiap::TOrvoNFSeProviderGiap;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // Giap's reading, then for the status 401 one more error "401" with the message text.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

}  // namespace orvo::nfse
