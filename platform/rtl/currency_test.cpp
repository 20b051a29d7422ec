// platform/rtl/currency_test.cpp — the four-decimal money number.
#include "platform/rtl/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

TEST(Currency, OutOfRangeSaturatesAndNaNIsZero) {
  EXPECT_EQ(Currency(1e300).Escalado(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Currency(-1e300).Escalado(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Currency(std::nan("")).Escalado(), 0);
}

}  // namespace
}  // namespace orvo::rtl
