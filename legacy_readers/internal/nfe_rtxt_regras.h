// legacy_readers/internal/nfe_rtxt_regras.h — the rules that turn each TXT record into
// changes of the NF-e model, by record identifier: the document's records
// (nfe_rtxt_registros.cpp) and the item's records (nfe_rtxt_itens.cpp).
#pragma once
#include <cmath>
#include <string_view>

#include "legacy_readers/qzd_nfe_rtxt.h"

namespace orvo::legacy_readers::internal {

using RegraTXT = void (*)(TNFeRTXT&);

// The rule of a record identifier (upper case), or null when the identifier has none (the
// "A" record, the group markers and unknown identifiers).
RegraTXT RegraDoDocumento(std::string_view ID);
RegraTXT RegraDoItem(std::string_view ID);

// The document's layout version as a whole number: 110, 200, 310 or 400.
inline int VersaoTXT(const TNFeRTXT& r) { return static_cast<int>(std::lround(r.NFe().infNFe.Versao * 100)); }

}  // namespace orvo::legacy_readers::internal
