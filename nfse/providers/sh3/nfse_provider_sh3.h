// nfse/providers/sh3/nfse_provider_sh3.h — the SH3 provider (ABRASF 2.0x).
//
// The layout's service shape ("nfse:<operation>Request", header and message escaped, the action
// the service base + "/" + the operation). The answer lies under the element the municipality
// table's parameter "ResponseTag" names, then the operation's answer element; without the
// parameter the first step of the path is empty and the reply's own content is read. Line breaks
// of the texts go as "&lt;br&gt" (as the city shows them); the ISS value and the rate are always
// written; the batch is signed.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

// The writer's options are the row's.
using TNFSeW_SH3200 = TNFSeW_ABRASFv2;

class TOrvoNFSeXWebserviceSH3200 : public TOrvoNFSeXWebserviceAbrasf2DaChamada {
 public:
  TOrvoNFSeXWebserviceSH3200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                             const std::string& AMethod, const std::string& AMimeType);
  // The municipality's parameter "ResponseTag" (empty without it).
  std::string ResponseTag() const;
};

// A row of its family: its settings, writer options and client are the row's (nfse_provider_sh3.cpp).
using TOrvoNFSeProviderSH3200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SH3200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSH3200::TLinha kLinhaSH3200;

}  // namespace orvo::nfse
