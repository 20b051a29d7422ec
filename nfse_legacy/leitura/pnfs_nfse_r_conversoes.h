// nfse_legacy/leitura/pnfs_nfse_r_conversoes.h — the conversions the flat-layout readers share:
// amounts written as text (always the program's Brazilian settings, never the host's locale)
// and the day of reading.
#pragma once
#include <string_view>

#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy::leitura {

// A decimal text with the program's decimal separator ("12,50") as an amount of four decimals.
// An empty text, or one that is no number, raises rtl::EConvertError.
Currency TextoParaMoedaLeitura(std::string_view texto);
// The same text as a floating-point number, unrounded; the same failure.
double TextoParaFloatLeitura(std::string_view texto);
// Today at 00:00, from the program's clock.
TDateTime HojeLeitura();

}  // namespace orvo::nfse_legacy::leitura
