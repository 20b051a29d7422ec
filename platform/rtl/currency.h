// platform/rtl/currency.h — Currency, the money number of the Windows programs whose files
// and habits the monitor shares: a signed 64-bit count of ten-thousandths, so amounts,
// quantities and rates with four decimals are held and added exactly.
//
// A double becomes a Currency at the nearest ten-thousandth, halves to even (the rounding the
// JSON readers use for the same amounts); a NaN becomes 0. An amount beyond the range (about
// 922 trillion), from a double or from a sum, raises EConvertError: it is never held as another
// amount.
#pragma once
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/rtl/exceptions.h"

namespace orvo::rtl {

class Currency {
 public:
  static constexpr int64_t Escala = 10000;

  constexpr Currency() = default;
  // Implicit, as an assignment of a number to a money field is in the layouts' code.
  Currency(double valor) : fValor(Escalar(valor)) {}  // NOLINT(google-explicit-constructor)

  // The amount whose count of ten-thousandths is `escalado` (12345 is 1.2345).
  static constexpr Currency DeEscalado(int64_t escalado) {
    Currency c;
    c.fValor = escalado;
    return c;
  }
  constexpr int64_t Escalado() const { return fValor; }
  double ToDouble() const { return static_cast<double>(fValor) / Escala; }

  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;

  constexpr Currency operator-() const {
    if (fValor == std::numeric_limits<int64_t>::min()) ForaDoIntervalo(ToDouble());
    return DeEscalado(-fValor);
  }
  friend constexpr Currency operator+(Currency a, Currency b) {
    int64_t soma = 0;
    if (__builtin_add_overflow(a.fValor, b.fValor, &soma)) ForaDoIntervalo(a.ToDouble() + b.ToDouble());
    return DeEscalado(soma);
  }
  friend constexpr Currency operator-(Currency a, Currency b) {
    int64_t diferenca = 0;
    if (__builtin_sub_overflow(a.fValor, b.fValor, &diferenca)) ForaDoIntervalo(a.ToDouble() - b.ToDouble());
    return DeEscalado(diferenca);
  }
  constexpr Currency& operator+=(Currency b) { return *this = *this + b; }
  constexpr Currency& operator-=(Currency b) { return *this = *this - b; }

 private:
  static int64_t Escalar(double valor) {
    if (std::isnan(valor)) return 0;
    const double escalado = std::nearbyint(valor * Escala);
    // 2^63 is exact as a double; everything from it up does not fit.
    constexpr double kLimite = 9223372036854775808.0;
    if (escalado >= kLimite || escalado < -kLimite) ForaDoIntervalo(valor);
    return static_cast<int64_t>(escalado);
  }
  [[noreturn]] static void ForaDoIntervalo(double valor) {
    throw EConvertError("Valor fora do intervalo aceito para dinheiro: " + std::to_string(valor));
  }

  int64_t fValor = 0;
};

}  // namespace orvo::rtl
