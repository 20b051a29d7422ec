// boleto/bancos/asbace_test_support.h — an independent checker of the ASBACE key (the free field
// of the banks of the former state-bank association), written from the published weight strings
// and sharing no code with the layouts.
#pragma once
#include <cstddef>
#include <string>

namespace orvo::boleto::teste {

// The ASBACE key of a 23-digit base by the published weight strings; `subiu` tells whether DV1
// had to move on because the second remainder was 1.
inline std::string ChaveAsbace(const std::string& base, bool* subiu = nullptr) {
  const std::string pesos1 = "21212121212121212121212";
  const std::string pesos2 = "765432765432765432765432";
  int soma = 0;
  for (std::size_t i = 0; i < 23; ++i) {
    const int p = (base[i] - '0') * (pesos1[i] - '0');
    soma += p > 9 ? p - 9 : p;
  }
  int dv1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
  const auto segundo = [&](int d1) {
    const std::string texto = base + std::to_string(d1);
    int s = 0;
    for (std::size_t i = 0; i < 24; ++i) s += (texto[i] - '0') * (pesos2[i] - '0');
    return s % 11;
  };
  int r = segundo(dv1);
  const bool moveu = r == 1;
  if (subiu) *subiu = moveu;
  // Once moved on, DV1 keeps moving while the digit would be 1 (a remainder of 1 or 10).
  while (r == 1 || (moveu && r == 10)) {
    dv1 = (dv1 + 1) % 10;
    r = segundo(dv1);
  }
  return base + std::to_string(dv1) + std::to_string(r == 0 ? 0 : 11 - r);
}

}  // namespace orvo::boleto::teste
