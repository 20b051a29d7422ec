#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

using namespace orvo::rtl;

TEST(Variant, TextOfEachKind) {
  struct {
    Variant v;
    const char* esperado;
  } casos[] = {
      {Variant(), ""},
      {Null(), ""},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(-42), "-42"},
      {Variant(int64_t{12345678901234}), "12345678901234"},
      {Variant(1.5), "1,5"},
      {Variant(2.0), "2"},
      {Variant(0.1 + 0.2), "0,3"},
      {Variant(1e20), "1E20"},
      {Variant(1.5e-7), "1,5E-7"},
      {Variant(0.00012), "0,00012"},
      {Variant(-123456.789), "-123456,789"},
      {VarFromDateTime(EncodeDateTime(2024, 1, 15, 10, 20, 30, 0)), "15/01/2024 10:20:30"},
      {VarFromDateTime(EncodeDate(2024, 1, 15)), "15/01/2024"},
      {Variant("Ação"), "Ação"},
  };
  for (const auto& c : casos) EXPECT_EQ(VarToStr(c.v), c.esperado) << c.esperado;
}

TEST(Variant, DateAndNumberStayApart) {
  const TDateTime d = EncodeDate(2024, 1, 15);
  EXPECT_EQ(VarFromDateTime(d).Kind(), TVarKind::varDate);
  EXPECT_EQ(Variant(d).Kind(), TVarKind::varDouble);
  EXPECT_NE(VarFromDateTime(d), Variant(d));
  EXPECT_EQ(VarToDateTime(Variant(d)), d);
}

TEST(Variant, Conversions) {
  EXPECT_DOUBLE_EQ(VarToDouble(Variant("1,25")), 1.25);
  EXPECT_DOUBLE_EQ(VarToDouble(Variant(" -3 ")), -3);
  EXPECT_DOUBLE_EQ(VarToDouble(Variant()), 0);
  EXPECT_DOUBLE_EQ(VarToDouble(Variant(true)), -1);
  EXPECT_THROW(VarToDouble(Variant("1.25")), EVariantTypeCastError);
  EXPECT_THROW(VarToDouble(Variant("abc")), EConvertError);
  EXPECT_THROW(VarToDouble(Null()), EConvertError);
  EXPECT_EQ(VarToInt64(Variant("77")), 77);
  EXPECT_EQ(VarToInt64(Variant(2.5)), 2);
  EXPECT_EQ(VarToDateTime(Variant("15/01/2024 10:20:30")), EncodeDateTime(2024, 1, 15, 10, 20, 30, 0));
  try {
    VarToDateTime(Variant("x"));
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (UnicodeString) into type (Date)");
  }
}
