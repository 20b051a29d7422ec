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

// Giap's provider serving Intertec's row.
using TOrvoNFSeProviderIntertec = TOrvoNFSeProviderGiap;
inline constexpr TLinhaGiap kLinhaIntertec{.ErroDoStatus401 = true};

}  // namespace orvo::nfse
