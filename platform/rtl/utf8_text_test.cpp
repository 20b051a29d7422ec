#include "platform/rtl/utf8_text.h"

#include <gtest/gtest.h>

using namespace orvo::rtl;

// "Ação" and friends are written in UTF-8; "€" takes three bytes, the emoji four.
TEST(Utf8Text, LengthCountsCharacters) {
  struct { const char* text; int length; } cases[] = {
      {"", 0},
      {"abc", 3},
      {"Ação", 4},
      {"São Paulo - 12,50 €", 19},
      {"\xF0\x9F\x98\x80!", 2},
      {"123456789012345678ç", 19},  // the accent after a long ASCII stretch
      {"\xE7", 1},                  // a stray cp1252 byte counts as one character
      {"0123456789012345678901234567890123456789", 40},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
}

TEST(Utf8Text, IsAscii) {
  EXPECT_TRUE(IsAscii(""));
  EXPECT_TRUE(IsAscii("plain text of more than eight bytes\r\n"));
  EXPECT_FALSE(IsAscii("plain text of more than eight bytesé"));
  EXPECT_FALSE(IsAscii("é"));
}

TEST(Utf8Text, CopyTakesCharactersFromOneBasedStart) {
  struct { const char* text; int start; int count; const char* expected; } cases[] = {
      {"abcdef", 1, 3, "abc"},
      {"abcdef", 4, 10, "def"},      // count past the end is cut
      {"abcdef", 0, 2, "ab"},        // start below 1 acts as 1
      {"abcdef", -5, 2, "ab"},
      {"abcdef", 7, 1, ""},          // start past the end
      {"abcdef", 2, 0, ""},
      {"abcdef", 2, -1, ""},
      {"", 1, 5, ""},
      {"Ação", 2, 2, "çã"},
      {"Ação", 4, 1, "o"},
      {"Ação", 5, 1, ""},
      {"José da Conceição", 6, 12, "da Conceição"},
      {"a€b", 2, 1, "€"},
      {"\xF0\x9F\x98\x80xy", 2, 5, "xy"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8Copy(c.text, c.start, c.count), c.expected)
        << c.text << " start " << c.start << " count " << c.count;
}

TEST(Utf8Text, PosFindsCharacterPositions) {
  struct { const char* needle; const char* text; int expected; } cases[] = {
      {"c", "abc", 3},
      {"abc", "abc", 1},
      {"x", "abc", 0},
      {"", "abc", 0},         // an empty needle is never found
      {"", "", 0},
      {"abcd", "abc", 0},
      {"o", "Ação", 4},
      {"ção", "Ação Ação", 2},
      {"€", "a€b€", 2},
      {"b", "a€b€", 3},
      {"Ç", "Ação", 0},       // case-sensitive
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8Pos(c.needle, c.text), c.expected) << c.needle << " in " << c.text;
}

TEST(Utf8Text, PosExSearchesFromAnOffset) {
  struct { const char* needle; const char* text; int offset; int expected; } cases[] = {
      {"a", "banana", 1, 2},
      {"a", "banana", 3, 4},
      {"a", "banana", 4, 4},
      {"a", "banana", 7, 0},   // past the end
      {"a", "banana", 100, 0},
      {"a", "banana", 0, 0},   // below 1 finds nothing
      {"a", "banana", -3, 0},
      {"", "banana", 2, 0},
      {"ana", "banana", 3, 4},
      {"ção", "Ação, ação", 3, 8},
      {"ã", "Ação, ação", 1, 3},
      {"ã", "Ação, ação", 4, 9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8PosEx(c.needle, c.text, c.offset), c.expected)
        << c.needle << " in " << c.text << " from " << c.offset;
}

TEST(Utf8Text, ByteOffsetsAndCharacterIndexes) {
  const std::string text = "Ação€x";  // A(1) ç(2) ã(2) o(1) €(3) x(1)
  struct { int index; size_t offset; } cases[] = {
      {0, 0}, {1, 0}, {2, 1}, {3, 3}, {4, 5}, {5, 6}, {6, 9}, {7, 10}, {50, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(ByteOffsetOfIndex(text, c.index), c.offset) << c.index;
  for (const auto& c : cases) {
    if (c.index < 1 || c.index > 7) continue;
    EXPECT_EQ(IndexOfByteOffset(text, c.offset), c.index) << c.offset;
  }
  EXPECT_EQ(IndexOfByteOffset(text, 2), 2);  // inside ç
  EXPECT_EQ(IndexOfByteOffset(text, 99), 7);
}

TEST(Utf8Text, UpperAndLowerCaseOfAsciiAndLatin1Letters) {
  struct { const char* lower; const char* upper; } cases[] = {
      {"", ""},
      {"abc xyz 123", "ABC XYZ 123"},
      {"ação é à õ ü ç ñ", "AÇÃO É À Õ Ü Ç Ñ"},
      {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
      {"ÿ", "Ÿ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8UpperCase(c.lower), c.upper) << c.lower;
    EXPECT_EQ(Utf8LowerCase(c.upper), c.lower) << c.upper;
  }
  // Signs, ß, the micro sign, characters outside Latin-1 and stray bytes keep their case.
  struct { const char* text; const char* upper; const char* lower; } others[] = {
      {"÷×ßµ€ő", "÷×ßµ€ő", "÷×ßµ€ő"},
      {"x\xE7y\xC3", "X\xE7Y\xC3", "x\xE7y\xC3"},
      {"1.234,56 R$", "1.234,56 R$", "1.234,56 r$"},
  };
  for (const auto& c : others) {
    EXPECT_EQ(Utf8UpperCase(c.text), c.upper) << c.text;
    EXPECT_EQ(Utf8LowerCase(c.text), c.lower) << c.text;
  }
}

TEST(Utf8Text, CodePointCase) {
  EXPECT_EQ(UpperCodePoint(U'é'), U'É');
  EXPECT_EQ(UpperCodePoint(U'÷'), U'÷');
  EXPECT_EQ(UpperCodePoint(U'ÿ'), U'Ÿ');
  EXPECT_EQ(LowerCodePoint(U'Ÿ'), U'ÿ');
  EXPECT_EQ(LowerCodePoint(U'×'), U'×');
  EXPECT_EQ(UpperCodePoint(U'ß'), U'ß');
  EXPECT_EQ(LowerCodePoint(U'Q'), U'q');
}

TEST(Utf8Text, TrimRemovesBlanksAndControlCharacters) {
  struct { const char* text; const char* both; const char* left; const char* right; } cases[] = {
      {"", "", "", ""},
      {"abc", "abc", "abc", "abc"},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\t\r\n x\x01\x1F ", "x", "x\x01\x1F ", "\t\r\n x"},
      {" \t ", "", "", ""},
      {" ação\xC2\xA0", "ação\xC2\xA0", "ação\xC2\xA0", " ação\xC2\xA0"},  // no-break space is kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.text), c.both) << c.text;
    EXPECT_EQ(TrimLeft(c.text), c.left) << c.text;
    EXPECT_EQ(TrimRight(c.text), c.right) << c.text;
  }
}

TEST(Utf8Text, CompareTextIgnoresCase) {
  struct { const char* a; const char* b; int sign; } cases[] = {
      {"", "", 0},
      {"abc", "ABC", 0},
      {"Ação", "AÇÃO", 0},
      {"ÿ", "Ÿ", 0},
      {"abc", "abd", -1},
      {"abd", "ABC", 1},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"", "a", -1},
      {"_", "a", 1},        // compared in upper case: "_" (5F) after "A" (41)
      {"e", "é", -1},
      {"Éa", "éB", -1},
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(CompareText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(SameText(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
  }
}

TEST(Utf8Text, StringOfChar) {
  EXPECT_EQ(StringOfChar(U'0', 3), "000");
  EXPECT_EQ(StringOfChar(U'-', 0), "");
  EXPECT_EQ(StringOfChar(U'-', -2), "");
  EXPECT_EQ(StringOfChar(U'ç', 2), "çç");
  EXPECT_EQ(StringOfChar(U'€', 1), "€");
}
