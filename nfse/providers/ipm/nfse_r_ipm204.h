// nfse/providers/ipm/nfse_r_ipm204.h — reading the ABRASF 2.04 documents of IPM's municipalities:
// the ABRASF 2.0x reader, with IPM's escaped carriage returns ("&amp;#13;") made CR LF and an NFS-e
// that IPM wraps in an extra "item" element read like one that is not.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
 public:
  // The family's reader, with IPM's carriage returns mended before parsing.
  explicit TNFSeR_IPM204(IOrvoNFSeXProvider& AOwner);
  std::string ClassName() const override { return "TNFSeR_IPM204"; }
  // "Nfse" looked for in a child "item" first, then in the element itself.
  bool LerXmlNfse(TNode ANode) override;
};

}  // namespace orvo::nfse
