// boleto/febraban_test_support.h — an independent checker of bank-slip barcodes and typed lines,
// written from the published interbank rule and sharing no code with the layouts: the tests of
// every bank layout judge what the layout builds by it.
//
// The rule: 44 digits = bank (3), currency "9", general check digit, due-date factor (4), amount
// in cents (10), free field (25). The general check digit is modulo 11 over the other 43 digits
// with weights 2 to 9 from the right, 11 minus the remainder, and 1 where that gives 0, 10 or 11.
// The factor counts days from 07/10/1997 (factor 1000 on 03/07/2000) and starts again at 1000
// after 9999 (22/02/2025, 14/10/2049). The typed line has three fields with a modulo-10 digit
// each (weights 2, 1, 2, 1... from the right, the digits of a product above 9 summed, 10 minus
// the remainder, 0 for 10), then the general check digit, then factor and amount.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace orvo::boleto::teste {

inline bool SoDigitos(const std::string& texto) {
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

// The general check digit of the 43 digits without it.
inline char DigitoGeralFebraban(const std::string& sem_digito) {
  int soma = 0, peso = 2;
  for (auto it = sem_digito.rbegin(); it != sem_digito.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int digito = 11 - soma % 11;
  return (digito == 0 || digito == 10 || digito == 11) ? '1' : static_cast<char>('0' + digito);
}

inline char DigitoModulo10Febraban(const std::string& campo) {
  int soma = 0, peso = 2;
  for (auto it = campo.rbegin(); it != campo.rend(); ++it) {
    int produto = (*it - '0') * peso;
    soma += produto > 9 ? produto / 10 + produto % 10 : produto;
    peso = peso == 2 ? 1 : 2;
  }
  const int resto = soma % 10;
  return static_cast<char>('0' + (resto == 0 ? 0 : 10 - resto));
}

// Why the barcode breaks the rule; empty when it keeps it.
inline std::string ErroDoCodigoDeBarras(const std::string& barras) {
  if (barras.size() != 44) return "tem " + std::to_string(barras.size()) + " caracteres, não 44";
  if (!SoDigitos(barras)) return "tem caracteres que não são dígitos";
  if (barras[3] != '9') return "a moeda não é 9";
  const char esperado = DigitoGeralFebraban(barras.substr(0, 4) + barras.substr(5));
  if (barras[4] != esperado) return std::string("dígito geral ") + barras[4] + ", esperado " + esperado;
  return {};
}

// The 47 digits of the typed line of a valid barcode.
inline std::string LinhaDigitavelFebraban(const std::string& barras) {
  const std::string c1 = barras.substr(0, 4) + barras.substr(19, 5);
  const std::string c2 = barras.substr(24, 10);
  const std::string c3 = barras.substr(34, 10);
  return c1 + DigitoModulo10Febraban(c1) + c2 + DigitoModulo10Febraban(c2) + c3 + DigitoModulo10Febraban(c3) +
         barras.substr(4, 1) + barras.substr(5, 14);
}

// The due-date factor of a calendar date: days since 07/10/1997; past 9999 it starts again at
// 1000 (22/02/2025, then 14/10/2049...).
inline std::string FatorFebraban(int ano, unsigned mes, unsigned dia) {
  using namespace std::chrono;
  const sys_days data = year{ano} / month{mes} / day{dia};
  int64_t fator = (data - sys_days(year{1997} / October / day{7})).count();
  if (fator < 0) return "0000";
  if (fator > 9999) fator = 1000 + (fator - 1000) % 9000;
  std::string texto = std::to_string(fator);
  return std::string(4 - texto.size(), '0') + texto;
}

}  // namespace orvo::boleto::teste
