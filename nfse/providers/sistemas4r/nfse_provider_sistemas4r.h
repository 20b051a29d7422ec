// nfse/providers/sistemas4r/nfse_provider_sistemas4r.h — the Sistemas4R provider (ABRASF 2.00).
//
// Synchronous batches, the batch query, the query by RPS and the cancellation only. Each operation
// is "<Operation.Execute xmlns=...>" holding "Entrada" with the message escaped, no header; the
// city has one set of operation names for production and another (prefixed "h") for every other
// environment, each with its own SOAP action; the answer lies under "Resposta". The RPS, the batch
// and the cancellation are signed, the RPS on its "Rps" element. The city doubles the escaping of
// its texts: the reply and the reader write every "&" as "&amp;" before parsing.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The writer's options are the row's (nfse_provider_sistemas4r.cpp).
using TNFSeW_Sistemas4R200 = TNFSeW_ABRASFv2;

class TNFSeR_Sistemas4R200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  // Every "&" written "&amp;", the entities already there included.
  std::string NormatizarXml(std::string_view AXml) override;
};

// The layout's client, its table and declaration following the environment in force and the method
// (the row makes it).
using TOrvoNFSeXWebservice4R200 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProvider4R200 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Sistemas4R200, TNFSeR_Sistemas4R200>;
extern const TOrvoNFSeProvider4R200::TLinha kLinha4R200;

}  // namespace orvo::nfse
