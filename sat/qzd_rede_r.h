// sat/qzd_rede_r.h — reads a "config" document into the network settings of a SAT device:
// every field whatever the interface and LAN type; what is missing keeps its default.
#pragma once
#include "dfe/xml/qzd_leitor.h"
#include "sat/qzd_rede.h"

namespace orvo::sat {

class TRedeR {
 public:
  explicit TRedeR(TRede& AOwner) : FRede(AOwner) {}

  dfe::TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TRede& Rede() const { return FRede; }

  // Clears the settings and reads Leitor.Arquivo into them; true.
  bool LerXml();

 private:
  TRede& FRede;
};

}  // namespace orvo::sat
