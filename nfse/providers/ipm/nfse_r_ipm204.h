// nfse/providers/ipm/nfse_r_ipm204.h — reading the ABRASF 2.04 documents of IPM's municipalities:
// the ABRASF 2.0x reader, with IPM's escaped carriage returns ("&amp;#13;") made CR LF and an NFS-e
// that IPM wraps in an extra "item" element read like one that is not.
#pragma once
#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

// The family's reader with IPM's edits (its carriage returns mended before parsing, "Nfse" looked
// for in a child "item" first, then in the element itself).
void AjustarLeituraIPM204(TNFSeR_ABRASFv2& ALeitor);

// The family's reader with IPM's edits, by name.
class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
 public:
  explicit TNFSeR_IPM204(IOrvoNFSeXProvider& AOwner) : TNFSeR_ABRASFv2(AOwner) { AjustarLeituraIPM204(*this); }
};

}  // namespace orvo::nfse
