// sat/qzd_cfe_canc_r.h — reads a CF-e cancellation (the request or the signed document the
// SAT device returns) into an emptied model. Missing groups and fields give empty texts and
// zeros; nothing raises.
#pragma once
#include "dfe/xml/qzd_leitor.h"
#include "sat/qzd_cfe_canc.h"

namespace orvo::sat {

class TCFeCancR {
 public:
  explicit TCFeCancR(TCFeCanc& AOwner) : FCFeCanc(AOwner) {}

  dfe::TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TCFeCanc& CFeCanc() const { return FCFeCanc; }

  // Empties the model and reads Leitor.Arquivo into it; true.
  bool LerXml();

 private:
  TCFeCanc& FCFeCanc;
};

}  // namespace orvo::sat
