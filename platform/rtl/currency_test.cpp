// platform/rtl/currency_test.cpp — the four-decimal money number.
#include "platform/rtl/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace orvo::rtl {
namespace {

TEST(Currency, HoldsFourDecimalsExactly) {
  struct {
    double valor;
    int64_t escalado;
  } casos[] = {
      {18.0, 180000}, {0.0001, 1},      {-0.0001, -1}, {1.23456, 12346},
      {1.23454, 12345}, {0.1 + 0.2, 3000}, {0, 0},        {-2.71828, -27183},
  };
  for (const auto& c : casos) EXPECT_EQ(Currency(c.valor).Escalado(), c.escalado) << c.valor;
}

TEST(Currency, SumsWithoutDrift) {
  Currency soma;
  for (int i = 0; i < 10000; ++i) soma += 0.0001;
  EXPECT_EQ(soma, Currency(1.0));
  EXPECT_EQ((Currency(2.5) - 0.75).ToDouble(), 1.75);
  EXPECT_EQ(-Currency(1), Currency(-1.0));
  EXPECT_LT(Currency(0.0001), Currency(0.0002));
}

// An amount beyond the range is an error, never another amount held in its place.
TEST(Currency, OutOfRangeIsAnErrorAndNaNIsZero) {
  EXPECT_THROW(Currency(1e300), EConvertError);
  EXPECT_THROW(Currency(-1e300), EConvertError);
  EXPECT_THROW(Currency(922337203685478.0), EConvertError);
  EXPECT_EQ(Currency(900000000000000.0).Escalado(), 9000000000000000000);
  const Currency maior = Currency::DeEscalado(std::numeric_limits<int64_t>::max());
  EXPECT_THROW(maior + Currency(0.0001), EConvertError);
  EXPECT_THROW(-maior - Currency(0.0002), EConvertError);
  EXPECT_THROW(-Currency::DeEscalado(std::numeric_limits<int64_t>::min()), EConvertError);
  Currency soma = maior;
  EXPECT_THROW(soma += Currency(1), EConvertError);
  EXPECT_EQ(soma, maior);
  EXPECT_EQ(Currency(std::nan("")).Escalado(), 0);
}

}  // namespace
}  // namespace orvo::rtl
