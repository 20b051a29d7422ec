// nfse/providers/contass/nfse_provider_contass.h — the Contass provider: the DBSeller ABRASF 1.00
// service under Contass's own class names, one class for every layout version.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/dbseller/nfse_provider_dbseller.h"

namespace orvo::nfse {

using TNFSeW_Contass = TNFSeW_DBSeller;

using TNFSeR_Contass = TNFSeR_DBSeller;

class TOrvoNFSeXWebserviceContass : public TOrvoNFSeXWebserviceDBSeller {
 public:
  using TOrvoNFSeXWebserviceDBSeller::TOrvoNFSeXWebserviceDBSeller;
};

// DBSeller's provider creating the Contass classes.
class TOrvoNFSeProviderContass : public TProvedorDeClasses<TOrvoNFSeProviderDBSeller, TNFSeW_Contass, TNFSeR_Contass,
                                                           TOrvoNFSeXWebserviceContass> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
};

}  // namespace orvo::nfse
