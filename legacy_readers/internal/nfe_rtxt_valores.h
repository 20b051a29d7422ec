// legacy_readers/internal/nfe_rtxt_valores.h — how a field read from a TXT record is stored
// into the NF-e model: money fields take the number rounded to 4 decimals, halves to even;
// coded fields go through their code table, whose fallback value stands for a code it does
// not know (never an error).
#pragma once
#include <string_view>

#include "platform/rtl/currency.h"

namespace orvo::legacy_readers::internal {

// Currency rounds to the nearest ten-thousandth, halves to even.
inline rtl::Currency Moeda(double valor) { return rtl::Currency(valor); }

template <class Conversao>
auto Enumerado(Conversao conversao, std::string_view texto) {
  bool ok = false;
  return conversao(ok, texto);
}

}  // namespace orvo::legacy_readers::internal
