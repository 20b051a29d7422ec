// nfse/providers/genfe/nfse_provider_genfe.h — the geNFe provider (ABRASF 1.00) and its client.
//
// Ids named "id"; every message but the NFS-e query signed; the connection made without the client
// certificate (signing still uses it). Each operation "ns1:<Operation>Request" declares "ns1" as
// "urn:NFSE" in its own start tag and holds the message escaped in "inputXML"; the SOAP action is
// "urn:NFSE#<Operation>"; the answer comes in "outputXML". The batch spells "RPS" in capitals.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

using TNFSeW_geNFe = TNFSeW_ABRASFv1;

using TNFSeR_geNFe = TNFSeR_ABRASFv1;

using TOrvoNFSeXWebservicegeNFe = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 1.00 family: its settings and client table are data (nfse_provider_genfe.cpp).
using TOrvoNFSeProvidergeNFe = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_geNFe, TNFSeR_geNFe>;
extern const TOrvoNFSeProvidergeNFe::TLinha kLinhageNFe;

}  // namespace orvo::nfse
