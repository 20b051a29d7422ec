// nfse/providers/contass/nfse_provider_contass.h — the Contass provider: the DBSeller ABRASF 1.00
// service under Contass's own class names, one class for every layout version.
#pragma once
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"

namespace orvo::nfse {

// DBSeller's row under Contass's class names (the catalogue's "TOrvoNFSeProviderContass" serves
// kLinhaDBSeller).
using TNFSeW_Contass = TNFSeW_DBSeller;
using TNFSeR_Contass = TNFSeR_DBSeller;
using TOrvoNFSeXWebserviceContass = TOrvoNFSeXWebserviceDBSeller;
using TOrvoNFSeProviderContass = TOrvoNFSeProviderDBSeller;

}  // namespace orvo::nfse
