// boleto/boleto_texto.cpp — clamped position reads.
#include "boleto/boleto_texto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvo::boleto {

std::string Copiar(std::string_view texto, int pos, int n) {
  int64_t inicio = pos;
  int64_t quantos = n;
  if (inicio < 1) {
    quantos -= 1 - inicio;
    inicio = 1;
  }
  const auto tamanho = static_cast<int64_t>(texto.size());
  if (quantos <= 0 || inicio > tamanho) return {};
  quantos = std::min(quantos, tamanho - inicio + 1);
  return std::string(texto.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(quantos)));
}

int64_t DiaCivil(rtl::TDateTime data) { return static_cast<int64_t>(std::floor(data)); }

int64_t EmCentavos(rtl::Currency valor) {
  const int64_t escalado = valor.Escalado();
  return (escalado >= 0 ? escalado + 50 : escalado - 50) / 100;
}

}  // namespace orvo::boleto
