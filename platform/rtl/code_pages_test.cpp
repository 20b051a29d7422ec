#include "platform/rtl/code_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvo::rtl;

TEST(CodePages, Utf8ToCp1252MapsEuroAndMarksMissingCharacters) {
  // "ação€ő": ő (U+0151) is not in Windows-1252.
  EXPECT_EQ(Utf8ToCp1252("a\xC3\xA7\xC3\xA3o\xE2\x82\xAC\xC5\x91"), "\x61\xE7\xE3\x6F\x80\x3F");
}

TEST(CodePages, Cp1252HolesRoundTripAsControlCharacters) {
  for (unsigned char hole : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    std::string byte(1, static_cast<char>(hole));
    std::string text = Cp1252ToUtf8(byte);
    std::string expected;
    AppendUtf8(expected, hole);
    EXPECT_EQ(text, expected) << int(hole);
    EXPECT_EQ(Utf8ToCp1252(text), byte) << int(hole);
  }
}

TEST(CodePages, EveryCp1252AndCp850ByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), byte) << b;
    EXPECT_EQ(Utf8ToCp850(Cp850ToUtf8(byte)), byte) << b;
  }
}

// A text is the same as its bytes converted one by one wherever its accented bytes fall: ASCII
// runs are copied in blocks, so a byte above 0x7F at each position of a block, one at the very
// end, two in a row and a text of accents only are each checked.
TEST(CodePages, LongTextsConvertAsTheirBytesOneByOne) {
  const auto um_a_um = [](const std::string& texto, std::string (*converter)(std::string_view)) {
    std::string r;
    for (char c : texto) r += converter(std::string(1, c));
    return r;
  };
  std::vector<std::string> textos = {"", "\xE7\xE3", std::string(40, '\xE9'), std::string(31, 'x') + "\xC9"};
  for (size_t pos = 0; pos < 20; ++pos) {
    std::string t(24, 'a');
    t[pos] = '\xE7';
    textos.push_back(t);
    t[pos + 1] = '\x80';
    textos.push_back(t);
  }
  for (const std::string& t : textos) {
    EXPECT_EQ(Cp1252ToUtf8(t), um_a_um(t, Cp1252ToUtf8)) << t.size();
    EXPECT_EQ(Cp850ToUtf8(t), um_a_um(t, Cp850ToUtf8)) << t.size();
  }
}

TEST(CodePages, Cp850PlacesPortugueseLetters) {
  struct { const char* utf8; const char* cp850; } cases[] = {
      {"\xC3\xA7", "\x87"},  // ç
      {"\xC3\xA3", "\xC6"},  // ã
      {"\xC3\x83", "\xC7"},  // Ã
      {"\xC3\xA9", "\x82"},  // é
      {"\xC2\xBA", "\xA7"},  // º
      {"\xE2\x82\xAC", "?"},  // € is not in cp850
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp850(c.utf8), c.cp850) << c.utf8;
}

TEST(CodePages, Utf8Validity) {
  struct { std::string bytes; bool valid; } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"a\xC3\xA7\xC3\xA3o", true},
      {"\xF0\x9F\x98\x80", true},        // emoji, four bytes
      {"\xEF\xBF\xBD", true},            // U+FFFD itself
      {"\xE7", false},                   // cp1252 ç alone
      {"\xC3", false},                   // cut sequence
      {"\xC0\xAF", false},               // overlong "/"
      {"\xED\xA0\x80", false},           // surrogate
      {"\xF4\x90\x80\x80", false},       // past U+10FFFF
      {"\xC3\xA7\x80", false},           // stray continuation byte
      // Long ASCII runs are read eight bytes at a time: a fault or a sequence at each place
      // across such a block, and at the very end.
      {"0123456\xC3\xA7" "89abcdef", true},  // a sequence across two blocks
      {"0123456789abcdef\xE7", false},       // cp1252 after two whole blocks
      {"01234567\xE7" "9abcdefgh", false},    // at the start of the second block
      {"0123456789abcde\xC3", false},        // cut at the end of a block
      {"0123456789abcdef\xF0\x9F\x98\x80xyz", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(CodePages, OutsideInputIsKeptWhenUtf8ElseReadAsCp1252) {
  EXPECT_EQ(InputToUtf8("a\xC3\xA7\xC3\xA3o"), "a\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(InputToUtf8("a\xE7\xE3o \x80"), "a\xC3\xA7\xC3\xA3o \xE2\x82\xAC");
}

TEST(CodePages, MalformedBytesDecodeAsReplacementOneByteAtATime) {
  std::string s = "\xC3" "A";
  size_t pos = 0;
  EXPECT_EQ(NextCodePoint(s, pos), U'\xFFFD');
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(NextCodePoint(s, pos), U'A');
  std::string out;
  AppendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}
