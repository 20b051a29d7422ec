// nfse/providers/eiss/nfse_r_eiss.h — reading an eISS note: the JSON note forms the REST providers
// share (eISS has no INI form). The note's tpXML follows the reader's; the line-break text is
// replaced as written; the RPS issue date stays the RPS's.
#pragma once
#include "nfse/providers/bauhaus/nfse_r_json_nota.h"

namespace orvo::nfse {

inline constexpr TFormaLeitorJson kFormaLeitoreISS{true, false, false, TFormaIniJson::Nenhuma};

// The reader by its name: the shared JSON reader of this form (the provider makes that one).
class TNFSeR_eISS : public TNFSeRNotaJson {
 public:
  explicit TNFSeR_eISS(IOrvoNFSeXProvider& AOwner) : TNFSeRNotaJson(AOwner, kFormaLeitoreISS) {}
};

}  // namespace orvo::nfse
