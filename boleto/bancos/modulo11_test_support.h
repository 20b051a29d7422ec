// boleto/bancos/modulo11_test_support.h — independent checkers of modulo-11 nosso-número digits
// (the Bradesco family, the Unicred layouts), written from the published rules and sharing no code
// with the layouts.
#pragma once
#include <cstddef>
#include <string>

namespace orvo::boleto::teste {

// Modulo 11 with weights 2 to 7 from the rightmost digit; remainder 1 gives "P", remainder 0
// gives "0", any other remainder 11 minus it.
inline std::string DigitoMod11P(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % 6));
  const int r = soma % 11;
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

// Modulo 11 with weights 2 up to `peso_maximo` from the rightmost digit, then 2 again; remainders
// 0 and 1 give "0", any other remainder 11 minus it.
inline std::string DigitoMod11Zero(const std::string& numero, int peso_maximo) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % static_cast<std::size_t>(peso_maximo - 1)));
  const int r = soma % 11;
  return r <= 1 ? "0" : std::to_string(11 - r);
}

}  // namespace orvo::boleto::teste
