// nfse/providers/bauhaus/nfse_r_bauhaus.h — reading a Bauhaus note: the JSON RPS ("DadosNota")
// and NFS-e ("DadosNfse") forms and the INI form with its item sections. The note's tpXML follows
// the reader's, the line-break text is replaced as written (letter case counts) and the RPS issue
// date is also the note's.
#pragma once
#include "nfse/providers/bauhaus/nfse_r_json_nota.h"

namespace orvo::nfse {

inline constexpr TFormaLeitorJson kFormaLeitorBauhaus{true, false, true, TFormaIniJson::Bauhaus};

// The reader by its name: the shared JSON reader of this form (the provider makes that one).
class TNFSeR_Bauhaus : public TNFSeRNotaJson {
 public:
  explicit TNFSeR_Bauhaus(IOrvoNFSeXProvider& AOwner) : TNFSeRNotaJson(AOwner, kFormaLeitorBauhaus) {}
};

}  // namespace orvo::nfse
