// foundation/documents/calc_digito.h — the check digit of a code by the weighted-sum method
// (modulo 11 or modulo 10), as used by CPF, CNPJ, PIS, bank slips and many other codes.
#pragma once
#include <cstdint>
#include <string>

namespace orvo::foundation {

// How the check digit is derived from the weighted sum.
enum class TOrvoCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };
using enum TOrvoCalcDigFormula;

// Computes one check digit of `Documento`. The characters are weighted from the last to the
// first with a cycle of weights (rising from MultiplicadorInicial to MultiplicadorFinal, or
// falling when the final weight is the smaller); a character counts its code minus 48, so the
// digits count 0-9 and the letters of the alphanumeric CNPJ "A"-"Z" count 17-42.
//
// Usual use: set Documento, CalculoPadrao(), Calcular(), read DigitoFinal(). The weighted sum
// and the remainder stay readable for rules of their own.
class TOrvoCalcDigito {
 public:
  std::string Documento;
  int32_t MultiplicadorInicial = 2;
  int32_t MultiplicadorFinal = 9;
  // Weight of the rightmost character when it lies within the cycle; otherwise the cycle
  // starts at MultiplicadorInicial.
  int32_t MultiplicadorAtual = 0;

  int32_t DigitoFinal() const { return FDigitoFinal; }
  int32_t ModuloFinal() const { return FModuloFinal; }
  int32_t SomaDigitos() const { return FSomaDigitos; }

  TOrvoCalcDigFormula FormulaDigito = frModulo11;

  // Weights 2 to 9 from the right, no starting weight, modulo 11. Documento and the results
  // are kept.
  void CalculoPadrao();
  // Computes SomaDigitos, ModuloFinal and DigitoFinal. Never fails; MultiplicadorAtual is
  // left as it is.
  void Calcular();

 private:
  int32_t FDigitoFinal = 0;
  int32_t FModuloFinal = 0;
  int32_t FSomaDigitos = 0;
};

}  // namespace orvo::foundation
