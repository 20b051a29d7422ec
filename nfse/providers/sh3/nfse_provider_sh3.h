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

// SH3's calls: the answer under the municipality's "ResponseTag" (nfse_provider_sh3.cpp).
extern const TChamadaAbrasf2 kChamadaSH3200;
// The municipality's parameter "ResponseTag" (empty without it).
std::string ResponseTagSH3200(TOrvoNFSeX& AOwner);

// SH3's client by its name, made at a given address: the table client of the same form, which is
// the one the provider makes.
class TOrvoNFSeXWebserviceSH3200 : public TClienteDaChamada<kChamadaSH3200> {
 public:
  using TClienteDaChamada::TClienteDaChamada;
  std::string ResponseTag() const { return ResponseTagSH3200(Owner()); }
};

// A row of its family: its settings, writer options and client are the row's (nfse_provider_sh3.cpp).
using TOrvoNFSeProviderSH3200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_SH3200, TNFSeR_ABRASFv2>;
extern const TOrvoNFSeProviderSH3200::TLinha kLinhaSH3200;

}  // namespace orvo::nfse
