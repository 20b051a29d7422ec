// foundation/documents/calc_digito.cpp — weighted-sum check digits.
#include "foundation/documents/calc_digito.h"

#include <string_view>

#include "platform/rtl/code_pages.h"

namespace orvo::foundation {

namespace {

// The modulo-10 schemes add the digits of a two-digit product (16 counts 1 + 6); the
// product's decimal text gives its first two digits, so 126 counts 1 + 2.
int32_t soma_dos_dois_primeiros_algarismos(int64_t produto) {
  while (produto >= 100) produto /= 10;
  return static_cast<int32_t>(produto / 10 + produto % 10);
}

}  // namespace

void TOrvoCalcDigito::CalculoPadrao() {
  MultiplicadorInicial = 2;
  MultiplicadorFinal = 9;
  MultiplicadorAtual = 0;
  FormulaDigito = frModulo11;
}

void TOrvoCalcDigito::Calcular() {
  FSomaDigitos = 0;
  FDigitoFinal = 0;
  FModuloFinal = 0;

  const bool crescente = MultiplicadorFinal >= MultiplicadorInicial;
  const int32_t menor = crescente ? MultiplicadorInicial : MultiplicadorFinal;
  const int32_t maior = crescente ? MultiplicadorFinal : MultiplicadorInicial;
  int32_t peso = (MultiplicadorAtual >= MultiplicadorInicial && MultiplicadorAtual <= MultiplicadorFinal)
                     ? MultiplicadorAtual
                     : MultiplicadorInicial;

  // Summed wide so that an absurdly long text cannot overflow; the sum is kept in 32 bits.
  int64_t soma = 0;
  const std::string_view texto = Documento;
  size_t fim = texto.size();
  while (fim > 0) {
    char32_t caractere = static_cast<unsigned char>(texto[fim - 1]);
    if (caractere < 0x80) {
      --fim;
    } else {
      // Step back to the first byte of the last character not yet weighted.
      size_t inicio = fim - 1;
      while (inicio > 0 && (static_cast<unsigned char>(texto[inicio]) & 0xC0) == 0x80) --inicio;
      size_t pos = inicio;
      caractere = rtl::NextCodePoint(texto.substr(0, fim), pos);
      if (pos != fim) {
        // A stray continuation byte: it counts as a character of its own, as the decoder reads it.
        inicio = fim - 1;
        caractere = 0xFFFD;
      }
      fim = inicio;
    }

    int64_t produto = (static_cast<int64_t>(caractere) - 48) * peso;
    if (FormulaDigito == frModulo10 && produto > 9) produto = soma_dos_dois_primeiros_algarismos(produto);
    soma += produto;

    if (crescente) {
      if (++peso > maior) peso = MultiplicadorInicial;
    } else {
      if (--peso < menor) peso = MultiplicadorInicial;
    }
  }

  FSomaDigitos = static_cast<int32_t>(soma);

  switch (FormulaDigito) {
    case frModulo11:
      FModuloFinal = FSomaDigitos % 11;
      FDigitoFinal = (FModuloFinal == 0 || FModuloFinal == 1) ? 0 : 11 - FModuloFinal;
      break;
    case frModulo10PIS:
      FModuloFinal = FSomaDigitos % 11;
      FDigitoFinal = 11 - FModuloFinal;
      if (FDigitoFinal == 10 || FDigitoFinal == 11) FDigitoFinal = 0;
      break;
    case frModulo10:
      FModuloFinal = FSomaDigitos % 10;
      FDigitoFinal = 10 - FModuloFinal;
      if (FDigitoFinal == 10) FDigitoFinal = 0;
      break;
  }
}

}  // namespace orvo::foundation
