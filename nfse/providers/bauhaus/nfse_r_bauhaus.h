// nfse/providers/bauhaus/nfse_r_bauhaus.h — reading a Bauhaus note: the JSON RPS ("DadosNota")
// and NFS-e ("DadosNfse") forms and the INI form with its item sections. The note's tpXML follows
// the reader's, the line-break text is replaced as written (letter case counts) and the RPS issue
// date is also the note's.
#pragma once
#include <string>

#include "nfse/providers/bauhaus/nfse_r_json_nota.h"

namespace orvo::nfse {

class TNFSeR_Bauhaus : public TNFSeRNotaJson {
 public:
  explicit TNFSeR_Bauhaus(IOrvoNFSeXProvider& AOwner)
      : TNFSeRNotaJson(AOwner, {true, false, true, TFormaIniJson::Bauhaus}) {}
  std::string ClassName() const override { return "TNFSeR_Bauhaus"; }
};

}  // namespace orvo::nfse
