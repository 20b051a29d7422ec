#include "platform/rtl/enum_set.h"

#include <gtest/gtest.h>

using orvo::rtl::EnumSet;

namespace {

enum class Cor : int { Azul, Verde, Vermelho, Fora = 70, Negativa = -1 };
using Cores = EnumSet<Cor>;

TEST(EnumSet, MembershipFollowsIncludeAndExclude) {
  Cores s{Cor::Azul, Cor::Vermelho};
  EXPECT_TRUE(s.Contains(Cor::Azul));
  EXPECT_FALSE(s.Contains(Cor::Verde));
  EXPECT_TRUE(s.Contains(Cor::Vermelho));
  s.Exclude(Cor::Azul).Include(Cor::Verde);
  EXPECT_EQ(s, (Cores{Cor::Verde, Cor::Vermelho}));
  s.Exclude(Cor::Verde).Exclude(Cor::Vermelho);
  EXPECT_TRUE(s.Empty());
}

TEST(EnumSet, ValuesTheSetCannotHoldAreNeverMembers) {
  Cores s{Cor::Fora, Cor::Negativa};
  EXPECT_TRUE(s.Empty());
  EXPECT_FALSE(s.Contains(Cor::Fora));
  EXPECT_FALSE((Cores{Cor::Azul}).Contains(Cor::Negativa));
}

TEST(EnumSet, UnionDifferenceAndIntersection) {
  const Cores a{Cor::Azul, Cor::Verde};
  const Cores b{Cor::Verde, Cor::Vermelho};
  EXPECT_EQ(a + b, (Cores{Cor::Azul, Cor::Verde, Cor::Vermelho}));
  EXPECT_EQ(a - b, (Cores{Cor::Azul}));
  EXPECT_EQ(a * b, (Cores{Cor::Verde}));
}

}  // namespace
