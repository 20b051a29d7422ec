#include "foundation/util_math.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "platform/rtl/exceptions.h"

namespace orvo::foundation {
namespace {

TEST(NumerosComZeros, FillAndCutOnTheRight) {
  struct {
    int64_t valor;
    int largura;
    const char* esperado;
  } casos[] = {
      {42, 6, "000042"}, {123456, 6, "123456"}, {1234567, 4, "1234"}, {-5, 3, "0-5"}, {7, 0, ""}, {0, 2, "00"}, {99, -1, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(InteiroComZeros(c.valor, c.largura), c.esperado) << c.valor << " @" << c.largura;
    EXPECT_EQ(NumeroComZeros(c.valor, c.largura), c.esperado) << c.valor << " @" << c.largura;
  }
  EXPECT_EQ(InteiroComZerosCompat(3, 2), "03");
}

TEST(Mascaras, BrazilianSeparatorsWhateverTheSettings) {
  rtl::TFormatSettings& settings = rtl::FormatSettings();
  const rtl::TFormatSettings saved = settings;
  settings.DecimalSeparator = '.';
  settings.ThousandSeparator = ',';
  struct {
    std::string resultado;
    const char* esperado;
  } casos[] = {
      {FormatarNumeroBrasil(1234567.891), "1.234.567,89"},
      {FormatarNumeroBrasil(0.125, "0.00"), "0,13"},  // halves away from zero, not printf's ties to even
      {FormatarNumeroBrasil(-2.5, "0"), "-3"},
      {FormatarNumeroBrasilCompat(1.005, "0.00"), "1,01"},
      {FormatarComMascaraPadrao(0, 1234.5), "1.234,50"},
      {FormatarComMascaraPadrao(6, 1.5), "1,500"},
      {FormatarComMascaraPadrao(7, 1.5), "1,5000"},
      {FormatarComMascaraPadrao(8, 0.256), "26%"},
      {FormatarComMascaraPadrao(99, 1234.5), "1.234,50"},
  };
  settings = saved;
  for (const auto& c : casos) EXPECT_EQ(c.resultado, c.esperado);
}

TEST(Mascaras, DecimalMaskAndSeparatorChange) {
  EXPECT_EQ(MontarMascaraDecimal(2, true), ",0.00");
  EXPECT_EQ(MontarMascaraDecimal(3, false), "0.000");
  EXPECT_EQ(MontarMascaraDecimal(0, true), "0");
  EXPECT_EQ(FloatParaTextoComSeparador(1234.5, U'.'), "1234.5");
  EXPECT_EQ(FloatParaTextoComSeparador(1234.5, U',', "0.00"), "1234,50");
  EXPECT_EQ(FloatParaTextoComSeparador(1234567.5, U'.', ",0.00"), "1234567.50");  // no thousands marks
  EXPECT_EQ(FloatParaTextoComSeparador(-0.5, U'.'), "-0.5");
}

TEST(Leitura, EitherSeparator) {
  struct {
    const char* texto;
    double esperado;
  } casos[] = {
      {" 1.234.567,89 ", 1234567.89}, {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"1.234", 1.234},
      {"-3,5", -3.5},                 {"+2", 2},              {"1e3", 1000},         {"0,5E-1", 0.05},
      {",5", 0.5},                    {"1.234.567", 1234567}, {"1,234,567.5", 1234567.5},
  };
  for (const auto& c : casos) {
    EXPECT_DOUBLE_EQ(ConverterTextoEmFloat(c.texto), c.esperado) << c.texto;
    EXPECT_DOUBLE_EQ(ConverterTextoEmFloatCompat(c.texto), c.esperado) << c.texto;
  }
  // Separators that group no thousands: read by the last one alone, each would be another number.
  for (const char* invalido : {"", "  ", "abc", "1,2x", "--1", "1e", ".", "1 2", "2,5,1", "2.5.1", "1.200,5,3",
                               "1,500,00", "1.2.3,45", "1234.567,00", ".234,5", "1,234.567.890", "1.234,5e2,1"}) {
    EXPECT_THROW(ConverterTextoEmFloat(invalido), rtl::EConvertError) << invalido;
    EXPECT_EQ(TextoParaFloatOuPadrao(invalido, 7), 7) << invalido;
  }
  EXPECT_EQ(TextoParaFloatOuPadraoCompat("2,5"), 2.5);
}

// Receipt amounts: only the program's decimal separator, no thousands marks; the message
// names the text as written.
TEST(Leitura, StrictReadingTakesOnlyTheProgramsDecimalSeparator) {
  rtl::TFormatSettings& settings = rtl::FormatSettings();
  const rtl::TFormatSettings saved = settings;
  struct {
    char decimal;
    const char* texto;
    double esperado;  // NaN: no number
  } casos[] = {
      {',', "199,90", 199.9}, {',', " 12,5 ", 12.5}, {',', "-3", -3},     {',', "0,00", 0},
      {',', "1.234,56", NAN}, {',', "12,5x", NAN},   {',', "", NAN},      {',', "1,2,3", NAN},
      {',', "1.5", NAN},      {'.', "1.5", 1.5},     {'.', "0,00", NAN},
  };
  for (const auto& c : casos) {
    settings.DecimalSeparator = c.decimal;
    if (std::isnan(c.esperado)) {
      try {
        ConverterTextoEmFloatEstrito(c.texto);
        ADD_FAILURE() << c.texto << " with '" << c.decimal << "' should fail";
      } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("'") + c.texto + "' is not a valid floating point value");
      }
    } else {
      EXPECT_DOUBLE_EQ(ConverterTextoEmFloatEstrito(c.texto), c.esperado) << c.texto << " with '" << c.decimal << "'";
    }
  }
  settings = saved;
}

// A form's number of digits with one separator, or thousands marks before it, gives the same
// double as reading its digits with a decimal point there (the correctly rounded value),
// however many digits and decimals it has; blanks around it and a sign are allowed.
TEST(Leitura, FormNumbersGiveTheCorrectlyRoundedValue) {
  std::mt19937 gerador(35);
  for (int n = 0; n < 4000; ++n) {
    std::string sinal = n % 3 == 0 ? "-" : "";
    const int digitos = 1 + static_cast<int>(gerador() % 18);  // past the 15 digits of an exact integer too
    const int ponto = static_cast<int>(gerador() % (digitos + 1));  // digitos: none
    const char separador = gerador() % 2 ? '.' : ',';
    // Thousands marks of the other kind in the integer part, before a decimal separator (one
    // mark alone would be the decimal one).
    const bool milhares = n % 4 == 0 && ponto > 0 && ponto < digitos;
    std::string texto = sinal, c = sinal;
    for (int d = 0; d < digitos; ++d) {
      if (d == ponto && d > 0) {
        texto += separador;
        c += '.';
      }
      const char digito = static_cast<char>('0' + gerador() % 10);
      texto += digito;
      c += digito;
      if (milhares && d + 1 < ponto && (ponto - d - 1) % 3 == 0) texto += separador == '.' ? ',' : '.';
    }
    double esperado = 0;
    std::from_chars(c.data(), c.data() + c.size(), esperado);
    EXPECT_EQ(TextoParaFloatOuPadrao(texto, 7), esperado) << texto;
    EXPECT_EQ(TextoParaFloatOuPadrao(" " + texto + "\t", 7), esperado) << texto;
    EXPECT_EQ(ConverterTextoEmFloat(texto), esperado) << texto;
    // (what the usual form's reader takes, it reads as the general path does)
    double rapido = 7;
    if (LerDecimalSimples(texto, rapido)) {
      EXPECT_EQ(rapido, esperado) << texto;
    }
  }
  struct {
    const char* texto;
    double esperado;
  } casos[] = {
      {"0,123456789", 0.123456789}, {"999999999999999", 999999999999999.0}, {"0000000000000000001,5", 1.5},
      {"1.234", 1.234},             {"1.234.567,45", 1234567.45},           {"+3", 3},
      {"5,", 5},                    {",25", 0.25},                          {"0,1", 0.1},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoParaFloatOuPadrao(c.texto, 7), c.esperado) << c.texto;
  EXPECT_TRUE(std::signbit(TextoParaFloatOuPadrao("-0,00", 7)));
  for (const char* invalido : {",", "-", "+,", "1-2", "1 000", "0x10", "1..e", "1.2.3,45", "2,5,1", "12,34.5"})
    EXPECT_EQ(TextoParaFloatOuPadrao(invalido, 7), 7) << invalido;
}

TEST(DecimaisImplicitos, ScaleBothWays) {
  EXPECT_EQ(FloatParaTextoEscalado(12.3, 2), "1230");
  EXPECT_EQ(FloatParaTextoEscalado(12.3, -2), "1230");
  EXPECT_EQ(FloatParaTextoEscalado(0.125, 2), "13");
  EXPECT_EQ(FloatParaTextoEscalado(-0.125, 2), "-13");
  EXPECT_EQ(FloatParaTextoEscalado(7, 0), "7");
  EXPECT_DOUBLE_EQ(TextoEscaladoParaFloat("5", 2), 0.05);
  EXPECT_DOUBLE_EQ(TextoEscaladoParaFloat("5", 3), 0.005);
  EXPECT_DOUBLE_EQ(TextoEscaladoParaFloat("12345", 2), 123.45);
  EXPECT_DOUBLE_EQ(TextoEscaladoParaFloat("12345", 0), 12345);
  EXPECT_THROW(TextoEscaladoParaFloat("12a", 2), rtl::EConvertError);
}

TEST(ArredondamentoNBR5891, TiesToEvenWithTheCleanUp) {
  struct {
    double valor;
    int decimais;
    double esperado;
  } casos[] = {
      {0.125, 2, 0.12},     {0.135, 2, 0.14},     {0.1250001, 2, 0.13}, {7, 2, 7},
      {2.345, 2, 2.34},     {2.355, 2, 2.36},     {2.3451, 2, 2.35},    {2.3449, 2, 2.34},
      {-2.355, 2, -2.36},   {-2.345, 2, -2.34},   {-0.1250001, 2, -0.13}, {0.125, -2, 0.12},
      {12345.675, 2, 12345.68}, {12345.665, 2, 12345.66}, {1.5, 0, 2}, {2.5, 0, 2},
      {19.99 * 3, 2, 59.97}, {0.0, 2, 0.0},     {1234.5678, 3, 1234.568},
  };
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(ArredondarNBR5891(c.valor, c.decimais), c.esperado) << c.valor << " @" << c.decimais;
  // Digits after the five below the tolerance do not count.
  EXPECT_DOUBLE_EQ(ArredondarNBR5891(0.12500001, 2, 0.001), 0.12);
}

TEST(Arredondamento, SimpleTruncationAndComparison) {
  EXPECT_DOUBLE_EQ(ArredondarSimples(2.5, 0), 3);
  EXPECT_DOUBLE_EQ(ArredondarSimples(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(ArredondarSimples(1234, 2), 1200);
  EXPECT_DOUBLE_EQ(ArredondarSimples(1250, 2), 1300);
  EXPECT_DOUBLE_EQ(ArredondarSimples(0.125, -2), 0.13);

  EXPECT_EQ(TruncarCorrigido(2.9999999999), 3);
  EXPECT_EQ(TruncarCorrigido(2.99), 2);
  EXPECT_EQ(TruncarCorrigido(-2.9999999999), -3);
  EXPECT_EQ(TruncarCorrigido(0.1 * 3 * 10), 3);

  EXPECT_DOUBLE_EQ(TruncarCasas(-1.239, 2), -1.23);
  EXPECT_DOUBLE_EQ(TruncarCasas(1.239, -2), 1.23);
  EXPECT_DOUBLE_EQ(TruncarCasas(5, 2), 5);
  EXPECT_DOUBLE_EQ(TruncarCasas(1.15, 2), 1.15);  // 0.15 * 100 = 14.999999999999998 is corrected

  EXPECT_EQ(CompararComTolerancia(1.0, 1.005, 0.01), 0);
  EXPECT_EQ(CompararComTolerancia(1.0, 1.005, 0.001), -1);
  EXPECT_EQ(CompararComTolerancia(1.005, 1.0, 0.001), 1);
  EXPECT_EQ(CompararComTolerancia(0.1 + 0.2, 0.3, 0), 0);
}

TEST(Testes, EmptyAndZero) {
  EXPECT_TRUE(TextoVazio(""));
  EXPECT_FALSE(TextoVazio(" "));
  EXPECT_TRUE(TextoPreenchido(" "));
  EXPECT_TRUE(TextoPreenchidoCompat("x"));
  EXPECT_TRUE(InteiroZerado(0));
  EXPECT_TRUE(InteiroNaoZerado(-1));
  EXPECT_FALSE(FloatZerado(1e-300));
  EXPECT_TRUE(FloatNaoZerado(1e-300));
  EXPECT_TRUE(FloatZerado(-0.0));
  EXPECT_TRUE(TamanhoIgualA("Ação", 4));
  EXPECT_FALSE(TamanhoIgualA("Ação", 6));
}

TEST(ConfiguracaoDeFormato, CapturedOnFirstUse) {
  const rtl::TFormatSettings first = ConfiguracaoDeFormatoAtual();
  rtl::TFormatSettings& settings = rtl::FormatSettings();
  const char saved = settings.DecimalSeparator;
  settings.DecimalSeparator = '#';
  EXPECT_EQ(ConfiguracaoDeFormatoAtual().DecimalSeparator, first.DecimalSeparator);
  settings.DecimalSeparator = saved;
  EXPECT_EQ(first.DecimalSeparator, ',');
  EXPECT_EQ(first.DateSeparator, '/');
}

}  // namespace
}  // namespace orvo::foundation
