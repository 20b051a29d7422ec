// nfse/providers/aspec/nfse_r_aspec.h — reading an Aspec note: the JSON note forms the REST
// providers share and Aspec's INI form. The note's tpXML is left as it was, the line-break text is
// replaced whatever its letter case, and the RPS issue date stays the RPS's.
#pragma once
#include "nfse/providers/bauhaus/nfse_r_json_nota.h"

namespace orvo::nfse {

inline constexpr TFormaLeitorJson kFormaLeitorAspec{false, true, false, TFormaIniJson::Aspec};

// The reader by its name: the shared JSON reader of this form (the provider makes that one).
class TNFSeR_Aspec : public TNFSeRNotaJson {
 public:
  explicit TNFSeR_Aspec(IOrvoNFSeXProvider& AOwner) : TNFSeRNotaJson(AOwner, kFormaLeitorAspec) {}
};

}  // namespace orvo::nfse
