// nfse/providers/contass/nfse_provider_contass.h — the Contass provider: the DBSeller ABRASF 1.00
// service under Contass's own class names, one class for every layout version.
#pragma once
#include <memory>
#include <string>

#include "nfse/providers/dbseller/nfse_provider_dbseller.h"

namespace orvo::nfse {

class TNFSeW_Contass : public TNFSeW_DBSeller {
 public:
  using TNFSeW_DBSeller::TNFSeW_DBSeller;
  std::string ClassName() const override { return "TNFSeW_Contass"; }
};

class TNFSeR_Contass : public TNFSeR_DBSeller {
 public:
  using TNFSeR_DBSeller::TNFSeR_DBSeller;
  std::string ClassName() const override { return "TNFSeR_Contass"; }
};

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
