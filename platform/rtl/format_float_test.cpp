#include "platform/rtl/format_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace orvo::rtl;

namespace {

struct Case {
  const char* mask;
  double value;
  const char* expected;
};

void ExpectMasks(std::initializer_list<Case> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.mask, c.value, BrazilianFormatSettings()), c.expected)
        << "mask [" << c.mask << "] value " << c.value;
}

}  // namespace

TEST(FormatFloat, RoundsHalfAwayFromZeroOnFifteenDigits) {
  ExpectMasks({
      {"0.00", 0.125, "0,13"},   // printf gives 0,12
      {"0.00", -0.125, "-0,13"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.5, "1"},
      {"0", 0.49, "0"},
      {"0.00", 1.005, "1,01"},   // stored as 1.00499999999999989...
      {"0.00", 2.675, "2,68"},
      {"0.00", 0.285, "0,29"},
      {"0.00", 1.115, "1,12"},
      {"0.000000", 0.1 + 0.2, "0,300000"},
      {"0.00", 9.995, "10,00"},  // the carry reaches a new integer digit
      {"0.00", 1.0, "1,00"},
      // An exact tie at the sixteenth digit goes away from zero, below it stays.
      {"0", 1234567890123455.0, "1234567890123460"},
      {"0", 1234567890123454.0, "1234567890123450"},
      {"0", -1234567890123455.0, "-1234567890123460"},
  });
}

TEST(FormatFloat, DigitPlaceholders) {
  ExpectMasks({
      {"#", 0.0, ""},
      {"#", 5.0, "5"},
      {"#", 0.4, ""},
      {"0", 0.0, "0"},
      {"000000", 123.0, "000123"},
      {"000000", 1234567.0, "1234567"},  // more digits than placeholders: all written
      {"#0#", 5.0, "05"},
      {"0.##", 1.0, "1"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 1.555, "1,56"},
      {"#.##", 0.5, ",5"},
      {"0.0#0", 1.5, "1,500"},
      {".00", 12.5, "12,50"},
      {".00", 0.5, ",50"},
      {"0.", 1.5, "2"},
      {"0.00", 7.0, "7,00"},
      {"00000-000", 1310100.0, "01310-100"},
  });
}

TEST(FormatFloat, ThousandsGrouping) {
  ExpectMasks({
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {",0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00", 0.0, "0,00"},
      {"#,##0.00", 999.999, "1.000,00"},
      {"#,##0.00", -1234.5, "-1.234,50"},
      {"#,##0", 999999.5, "1.000.000"},
      {"###,###,###,###,##0.00", 12.3, "12,30"},
      {"000,000", 5.0, "000.005"},
      {"0.00,", 1234.5, "1234,50"},  // a comma after the point does not group
  });
}

TEST(FormatFloat, PercentAndExponent) {
  ExpectMasks({
      {"0.00%", 0.1234, "12,34%"},
      {"#00%", 0.155, "16%"},
      {"#00%", 1.5, "150%"},
      {"0%", 0.005, "1%"},
      {"0.00E+00", 12345.678, "1,23E+04"},
      {"0.00E+00", 0.00012345, "1,23E-04"},
      {"0.00E+00", -12345.678, "-1,23E+04"},
      {"0.00E+00", 0.0, "0,00E+00"},
      {"0.00E-00", 12345.678, "1,23E04"},
      {"0.00E-00", 0.00012345, "1,23E-04"},
      {"0.00e+0", 1.5, "1,50e+0"},
      {"##0.0E+0", 12345.0, "123,5E+2"},  // three integer digits, four in all
      {"0.##E+00", 1.0, "1E+00"},
      {"0.0E+000", 1e-300, "1,0E-300"},
      {"0.00E+00", 9.999, "1,00E+01"},
      {"0 E", 5.0, "5 E"},  // an E without a sign is a literal
  });
}

TEST(FormatFloat, Sections) {
  ExpectMasks({
      {"0.00;(0.00)", 5.0, "5,00"},
      {"0.00;(0.00)", -5.0, "(5,00)"},
      {"0.00;(0.00)", 0.0, "0,00"},
      {"0.00;(0.00);\"zero\"", 0.0, "zero"},
      {"0.00;(0.00);'zero'", -0.001, "zero"},  // rounds to zero: the zero section
      {"0.00;(0.00);'zero'", 0.001, "zero"},
      {"0.00;(0.00)", -0.004, "0,00"},         // no zero section: the first, unsigned
      {"0.00", -0.001, "0,00"},                // never "-0,00"
      {"0", -0.4, "0"},
      {"0.00;;zero", -5.0, "-5,00"},           // empty negative section: the first one
      {"0.00;(0.00);", 0.0, "0,00"},           // empty zero section: the first one
      {"0.00;-0.00;", -1.5, "-1,50"},
      {";(0.00)", 5.5, "5,5"},                 // empty first section: the general form
      {";(0.00)", -5.0, "(5,00)"},
      {"", 1.5, "1,5"},
      {"", -1234.5678, "-1234,5678"},
      {"0;(0);z;ignored", 0.0, "z"},
  });
}

TEST(FormatFloat, Literals) {
  ExpectMasks({
      {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
      {"'R$ '#,##0.00", -1234.5, "-R$ 1.234,50"},
      {"0.00 kg", 2.5, "2,50 kg"},
      {"'a;b'0", 5.0, "a;b5"},
      {"\"0#.,%\"0", 7.0, "0#.,%7"},       // placeholders inside quotes are text
      {"abc", 5.0, "abc"},
      {"0 'unterminated", 5.0, "5 unterminated"},
      {"0 m²", 3.0, "3 m²"},
  });
}

TEST(FormatFloat, LargeSmallAndNonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  ExpectMasks({
      {"0", 1e20, "100000000000000000000"},
      {"#,##0", 1e15, "1.000.000.000.000.000"},
      {"0.00", 123456789012345678.0, "123456789012346000,00"},  // 15 significant digits
      {"0.00", 1e-20, "0,00"},
      {"0.00", 5e-324, "0,00"},
      {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {"0.00", inf, "INF"},
      {"0.00", -inf, "-INF"},
      {"0.00;(0.00)", -inf, "-INF"},
  });
  EXPECT_EQ(FormatFloat("0", 1.7976931348623157e308, BrazilianFormatSettings()).size(), 309u);
}

TEST(FormatFloat, UsesTheGivenSeparators) {
  TFormatSettings point = BrazilianFormatSettings();
  point.DecimalSeparator = '.';
  point.ThousandSeparator = ',';
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, point), "1,234.50");
  EXPECT_EQ(FloatToStr(1.5, point), "1.5");
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");  // the program's settings
}

TEST(FloatToStr, ShortestGeneralForm) {
  struct { double value; const char* expected; } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1,5"},
      {-1234.5678, "-1234,5678"},
      {0.1 + 0.2, "0,3"},
      {100.0, "100"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1,5E20"},
      {1e100, "1E100"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1,5E-7"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value, BrazilianFormatSettings()), c.expected) << c.value;
}

// The fixed-decimals form writes exactly what the mask "0.00…" writes, halves, carries, zero
// and signs included, over values of every magnitude.
TEST(FormatFloatDecimals, MatchesThePlainDecimalMask) {
  std::vector<double> valores = {0.0, -0.0, 0.125, -0.125, 2.5, -2.5, 0.5, 0.49, 1.005, 2.675, 0.285, 1.115,
                                 0.1 + 0.2, 9.995, -9.995, 999.995, 0.0049999, -0.004, -0.005, 1e20, 1e-20,
                                 1234567890123455.0, 123456789.123456789, 1e300, -1e-300, 7.0};
  std::mt19937_64 gerador(20261213);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> expoente(-12, 16);
  for (int i = 0; i < 4000; ++i) valores.push_back(mantissa(gerador) * std::pow(10.0, expoente(gerador)));
  for (int i = 0; i < 2000; ++i) valores.push_back(std::round(mantissa(gerador) * 1e6) / 1000.0);  // exact halves
  for (double v : valores) {
    for (int casas = 0; casas <= 10; ++casas) {
      const std::string mascara = casas == 0 ? "0" : "0." + std::string(static_cast<size_t>(casas), '0');
      EXPECT_EQ(FormatFloatDecimals(v, casas, ","), FormatFloat(mascara, v, BrazilianFormatSettings()))
          << "value " << v << " decimals " << casas;
    }
  }
  EXPECT_EQ(FormatFloatDecimals(std::numeric_limits<double>::infinity(), 2, ","),
            FormatFloat("0.00", std::numeric_limits<double>::infinity(), BrazilianFormatSettings()));
  EXPECT_EQ(FormatFloatDecimals(-1.5, 2, "·"), "-1·50");
}
