// nfse/providers/eiss/nfse_r_eiss.h — reading an eISS note: the JSON note forms the REST providers
// share (eISS has no INI form). The note's tpXML follows the reader's; the line-break text is
// replaced as written; the RPS issue date stays the RPS's.
#pragma once
#include <string>

#include "nfse/providers/bauhaus/nfse_r_json_nota.h"

namespace orvo::nfse {

class TNFSeR_eISS : public TNFSeRNotaJson {
 public:
  explicit TNFSeR_eISS(IOrvoNFSeXProvider& AOwner)
      : TNFSeRNotaJson(AOwner, {true, false, false, TFormaIniJson::Nenhuma}) {}
  std::string ClassName() const override { return "TNFSeR_eISS"; }
};

}  // namespace orvo::nfse
