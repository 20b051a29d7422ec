#include "platform/rtl/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

using namespace orvo::rtl;

using orvo::testing::ExceptionMessage;

// A text that reads as an integer by the hosts' rule gives it; any other raises naming the
// whole text as it was given. The width decides what is too large.
TEST(StrToInt, ReadsTheHostsRuleOrRaisesNamingTheText) {
  struct {
    const char* text;
    std::optional<int32_t> in32;
    std::optional<int64_t> in64;
  } cases[] = {
      {"42", 42, 42},
      {"  -7", -7, -7},  // leading blanks only
      {"+0x1F", 31, 31},
      {"$FFFFFFFF", -1, 4294967295},
      {"x10", 16, 16},
      {"2147483648", std::nullopt, 2147483648},
      {"-9223372036854775808", std::nullopt, INT64_MIN},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"7 ", std::nullopt, std::nullopt},
      {"cinco", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string refused = std::string("'") + c.text + "' is not a valid integer value";
    if (c.in32) {
      EXPECT_EQ(StrToInt(c.text), *c.in32) << c.text;
    } else {
      EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
      EXPECT_EQ(ExceptionMessage([&] { StrToInt(c.text); }), refused);
    }
    if (c.in64) {
      EXPECT_EQ(StrToInt64(c.text), *c.in64) << c.text;
    } else {
      EXPECT_THROW(StrToInt64(c.text), EConvertError) << c.text;
      EXPECT_EQ(ExceptionMessage([&] { StrToInt64(c.text); }), refused);
    }

    int32_t value32 = 123;
    int64_t value64 = 123;
    EXPECT_EQ(TryStrToInt(c.text, value32), c.in32.has_value()) << c.text;
    EXPECT_EQ(TryStrToInt64(c.text, value64), c.in64.has_value()) << c.text;
  }
}

// A field with its own reading rule raises the same error, naming the text handed over.
TEST(StrToInt, OwnRuleRaisesTheSameError) {
  auto two_digits = [](std::string_view text, int& value) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
    value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
  };
  EXPECT_EQ(StrToIntWith<int>("55", two_digits), 55);
  EXPECT_THROW(StrToIntWith<int>("5A", two_digits), EConvertError);
  EXPECT_EQ(ExceptionMessage([&] { StrToIntWith<int>("5A", two_digits); }), "'5A' is not a valid integer value");
  EXPECT_EQ(ExceptionMessage([&] { StrToIntWith<int>("", two_digits); }), "'' is not a valid integer value");
  EXPECT_THROW(RaiseInvalidInteger("0G"), EConvertError);
  EXPECT_EQ(ExceptionMessage([] { RaiseInvalidInteger("0G"); }), "'0G' is not a valid integer value");
}

// The forms' integer keys are decimal digits alone: the hexadecimal spellings the hosts' rule
// takes are no number there, blanks around the digits are, and the width still decides. A key
// that is no integer is named with its section.
TEST(StrToIntDecimal, TakesDecimalDigitsAlone) {
  struct {
    const char* text;
    std::optional<int32_t> in32;
    std::optional<int64_t> in64;
  } cases[] = {
      {"42", 42, 42},
      {" \t-7\t ", -7, -7},
      {"\r\n12\r", 12, 12},  // blanks as TrimView counts them, as the forms' readers test "blank"
      {"+007", 7, 7},
      {"2147483647", INT32_MAX, 2147483647},
      {"-2147483648", INT32_MIN, -2147483648LL},
      {"2147483648", std::nullopt, 2147483648},
      {"-9223372036854775808", std::nullopt, INT64_MIN},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"0x1F", std::nullopt, std::nullopt},
      {"$10", std::nullopt, std::nullopt},
      {"x10", std::nullopt, std::nullopt},
      {"-$10", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"2,5", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" ", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    int32_t value32 = 123;
    int64_t value64 = 123;
    ASSERT_EQ(TryStrToIntDecimal(c.text, value32), c.in32.has_value()) << c.text;
    ASSERT_EQ(TryStrToInt64Decimal(c.text, value64), c.in64.has_value()) << c.text;
    if (c.in32) {
      EXPECT_EQ(value32, *c.in32) << c.text;
    }
    if (c.in64) {
      EXPECT_EQ(value64, *c.in64) << c.text;
    }
  }
  EXPECT_EQ(StrToIntDaChave("12", "forDia001", "dia"), 12);
  EXPECT_EQ(ExceptionMessage([] { StrToIntDaChave("$1F", "Volume001", "Quantidade"); }),
            "Valor inválido na chave Quantidade da seção [Volume001]: '$1F' não é um número inteiro");
}
