#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

using namespace orvo::rtl;

TEST(Format, FillsPlaceholdersInOrder) {
  const TFormatSettings& br = BrazilianFormatSettings();
  const std::string folder = "/var/orvo/saída";
  struct { std::string result; const char* expected; } cases[] = {
      {Format("Falha de gravação no diretório %s", {folder}, br), "Falha de gravação no diretório /var/orvo/saída"},
      {Format("Linha %d: %s", {12, "x"}, br), "Linha 12: x"},
      {Format("Destaque a %dª Via", {2}, br), "Destaque a 2ª Via"},
      {Format("%d=%s", {int64_t{-9000000000}, std::string_view("v")}, br), "-9000000000=v"},
      {Format("%.2d:%.2d", {5, 123}, br), "05:123"},
      {Format("%2.2d%2.2d%2.2d%-32s|", {11, 11, 1, ""}, br), "111101                                |"},
      {Format("%6.6d", {42}, br), "000042"},
      {Format("%.3d", {-5}, br), "-005"},
      {Format("%5d|%-5d|", {42, 42}, br), "   42|42   |"},
      {Format("%x %X %.4x", {255, 3054, 10}, br), "FF BEE 000A"},
      {Format("%x", {-1}, br), "FFFFFFFF"},
      {Format("%x", {int64_t{-1}}, br), "FFFFFFFFFFFFFFFF"},
      {Format("%u", {-1}, br), "4294967295"},
      {Format("%d", {uint64_t{18446744073709551615u}}, br), "18446744073709551615"},
      {Format("%f", {1.5}, br), "1,50"},
      {Format("%.2f", {0.125}, br), "0,13"},  // half away from zero, as FormatFloat
      {Format("%.0f", {2.5}, br), "3"},
      {Format("%.3f", {-1234.5}, br), "-1234,500"},
      {Format("%11.3f|", {3.14159}, br), "      3,142|"},
      {Format("%12.2n|", {1234567.891}, br), "1.234.567,89|"},
      {Format("%20.2n|", {-1234.5}, br), "           -1.234,50|"},
      {Format("%n", {1000.0}, br), "1.000,00"},
      {Format("%s|%5s|%-5s|%.3s", {"ação", "ção", "ab", "abcdef"}, br), "ação|  ção|ab   |abc"},
      {Format("%.2s", {"çãõ"}, br), "çã"},     // the precision counts characters
      {Format("%s%s", {'a', 'b'}, br), "ab"},
      {Format("100%% de %S", {"x"}, br), "100% de x"},
      {Format("no placeholders", {}, br), "no placeholders"},
      {Format("%s", {"a", "extra"}, br), "a"},
      {Format("", {}, br), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(Format, UsesTheGivenSettings) {
  TFormatSettings point = BrazilianFormatSettings();
  point.DecimalSeparator = '.';
  point.ThousandSeparator = ',';
  EXPECT_EQ(Format("%n", {1234.5}, point), "1,234.50");
  EXPECT_EQ(Format("%.1f", {2.25}), "2,3");  // the program's settings
}

namespace {

// The message of the EConvertError that Format raises, or "no error".
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Format, RaisesOnBadPlaceholdersAndArguments) {
  struct { std::string error; const char* expected; } cases[] = {
      {ErrorOf([] { Format("%d", {}); }), "No argument for format '%d'"},
      {ErrorOf([] { Format("a %s b %s", {"x"}); }), "No argument for format 'a %s b %s'"},
      {ErrorOf([] { Format("%s", {5}); }), "Format '%s' invalid or incompatible with argument"},
      {ErrorOf([] { Format("%f", {5}); }), "Format '%f' invalid or incompatible with argument"},
      {ErrorOf([] { Format("%d", {5.0}); }), "Format '%d' invalid or incompatible with argument"},
      {ErrorOf([] { Format("%x", {"a"}); }), "Format '%x' invalid or incompatible with argument"},
      {ErrorOf([] { Format("%q", {"a"}); }), "Format '%q' invalid or incompatible with argument"},
      {ErrorOf([] { Format("abc %", {"a"}); }), "Format 'abc %' invalid or incompatible with argument"},
      {ErrorOf([] { Format("%-.2", {"a"}); }), "Format '%-.2' invalid or incompatible with argument"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, c.expected);
}
