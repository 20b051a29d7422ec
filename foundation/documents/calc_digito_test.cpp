// foundation/documents/calc_digito_test.cpp
#include "foundation/documents/calc_digito.h"

#include <gtest/gtest.h>

namespace orvo::foundation {
namespace {

struct Configuracao {
  int32_t inicial = 2, final_ = 9, atual = 0;
  TOrvoCalcDigFormula formula = frModulo11;
};

TOrvoCalcDigito Calculado(const std::string& documento, Configuracao c = {}) {
  TOrvoCalcDigito calc;
  calc.Documento = documento;
  calc.MultiplicadorInicial = c.inicial;
  calc.MultiplicadorFinal = c.final_;
  calc.MultiplicadorAtual = c.atual;
  calc.FormulaDigito = c.formula;
  calc.Calcular();
  return calc;
}

TEST(TOrvoCalcDigito, StartsWithTheCommonSetUp) {
  TOrvoCalcDigito calc;
  EXPECT_EQ(calc.MultiplicadorInicial, 2);
  EXPECT_EQ(calc.MultiplicadorFinal, 9);
  EXPECT_EQ(calc.MultiplicadorAtual, 0);
  EXPECT_EQ(calc.FormulaDigito, frModulo11);
  EXPECT_EQ(calc.DigitoFinal(), 0);
  EXPECT_EQ(calc.ModuloFinal(), 0);
  EXPECT_EQ(calc.SomaDigitos(), 0);
}

TEST(TOrvoCalcDigito, SumsRemaindersAndDigits) {
  const Configuracao cpf{2, 11};
  const Configuracao luhn{1, 2, 2, frModulo10};
  struct {
    const char* documento;
    Configuracao config;
    int soma, modulo, digito;
  } casos[] = {
      {"123456789", {}, 202, 4, 7},
      {"111444777", cpf, 162, 8, 3},
      {"1114447773", cpf, 204, 6, 5},
      // Alphanumeric CNPJ: letters count their code minus 48.
      {"12ABC34501DE", {}, 459, 8, 3},
      {"12ABC34501DE3", {}, 424, 6, 5},
      // Remainder 0 and 1 give the digit 0 under both modulo-11 formulas.
      {"0", {}, 0, 0, 0},
      {"5", {}, 10, 10, 1},
      {"6", {}, 12, 1, 0},
      {"6", {2, 9, 0, frModulo10PIS}, 12, 1, 0},
      {"11", {2, 9, 0, frModulo10PIS}, 5, 5, 6},
      // Weights 2, 1, 2, 1... with the digits of each product added: the usual modulo-10 scheme.
      {"7992739871", luhn, 67, 7, 3},
      {"55", luhn, 1 + 5, 6, 4},
      {"5", {1, 2, 2, frModulo10}, 1, 1, 9},
      // A product of three digits adds its first two (126 counts 3).
      {"9", {14, 14, 0, frModulo10}, 3, 3, 7},
      {"37", {1, 1, 0, frModulo10}, 10, 0, 0},
  };
  for (const auto& c : casos) {
    const auto calc = Calculado(c.documento, c.config);
    EXPECT_EQ(calc.SomaDigitos(), c.soma) << c.documento;
    EXPECT_EQ(calc.ModuloFinal(), c.modulo) << c.documento;
    EXPECT_EQ(calc.DigitoFinal(), c.digito) << c.documento;
  }
}

TEST(TOrvoCalcDigito, EmptyDocumentGivesZerosUnderEveryFormula) {
  for (auto formula : {frModulo11, frModulo10PIS, frModulo10}) {
    const auto calc = Calculado("", {2, 9, 0, formula});
    EXPECT_EQ(calc.SomaDigitos(), 0);
    EXPECT_EQ(calc.ModuloFinal(), 0);
    EXPECT_EQ(calc.DigitoFinal(), 0);
  }
}

// Each case holds the same digit at every position, so the sum divided by the digit is the
// sum of the weights applied; "1111" shows the weights one by one by their sum.
TEST(TOrvoCalcDigito, WeightCycles) {
  struct {
    const char* nome;
    const char* documento;
    Configuracao config;
    int soma;
  } casos[] = {
      {"rising 2..9 wraps to 2", "1111111111", {}, 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 2 + 3},
      {"rising 2..11 (CPF)", "111111111111", {2, 11}, 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 2 + 3},
      {"starting weight inside the cycle", "1111", {2, 9, 8}, 8 + 9 + 2 + 3},
      {"starting weight outside the cycle is ignored", "1111", {2, 9, 10}, 2 + 3 + 4 + 5},
      {"starting weight below the cycle is ignored", "111", {2, 9, 1}, 2 + 3 + 4},
      {"falling 9..2 wraps to 9", "1111111111", {9, 2}, 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 9 + 8},
      {"falling cycle ignores the starting weight", "11", {9, 2, 5}, 9 + 8},
  };
  for (const auto& c : casos) EXPECT_EQ(Calculado(c.documento, c.config).SomaDigitos(), c.soma) << c.nome;
}

TEST(TOrvoCalcDigito, WeightsFromTheRightEnd) {
  // "10" with weights 2, 3 from the right: 0×2 + 1×3.
  EXPECT_EQ(Calculado("10").SomaDigitos(), 3);
  // Characters below "0" count negative: "/" is −1.
  EXPECT_EQ(Calculado("/").SomaDigitos(), -2);
  // A character outside ASCII is one character with its code point.
  EXPECT_EQ(Calculado("é1").SomaDigitos(), 1 * 2 + (0xE9 - 48) * 3);
}

TEST(TOrvoCalcDigito, CalculoPadraoResetsTheSetUpOnly) {
  auto calc = Calculado("123456789", {3, 5, 4, frModulo10});
  const int soma = calc.SomaDigitos();
  calc.CalculoPadrao();
  EXPECT_EQ(calc.MultiplicadorInicial, 2);
  EXPECT_EQ(calc.MultiplicadorFinal, 9);
  EXPECT_EQ(calc.MultiplicadorAtual, 0);
  EXPECT_EQ(calc.FormulaDigito, frModulo11);
  EXPECT_EQ(calc.Documento, "123456789");
  EXPECT_EQ(calc.SomaDigitos(), soma);
  calc.Calcular();
  EXPECT_EQ(calc.DigitoFinal(), 7);
}

TEST(TOrvoCalcDigito, CalcularKeepsTheStartingWeight) {
  auto calc = Calculado("1234", {1, 2, 2, frModulo10});
  EXPECT_EQ(calc.MultiplicadorAtual, 2);
}

}  // namespace
}  // namespace orvo::foundation
