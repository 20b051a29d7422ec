#include "platform/rtl/code_pages.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvo::rtl {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// 0x80..0x9F of Windows-1252; the rest of the page is Latin-1.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80..0xFF of cp850.
constexpr std::array<char32_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

template <size_t N>
int ReverseLookup(const std::array<char32_t, N>& table, char32_t cp, int first_byte) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == cp) return first_byte + static_cast<int>(i);
  return -1;
}

// How many of the first bytes are below 0x80, looked at eight at a step: a run a conversion
// copies as it stands.
size_t AsciiRun(std::string_view s) {
  size_t i = 0;
  for (uint64_t word; s.size() - i >= 8; i += 8) {
    std::memcpy(&word, s.data() + i, 8);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

template <typename ToCp>
std::string SingleByteToUtf8(std::string_view bytes, ToCp to_cp) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  size_t pos = 0;
  while (pos < bytes.size()) {
    // A run of ASCII, nearly the whole of an INI file, is the same in UTF-8: copied at once.
    const size_t run = AsciiRun(bytes.substr(pos));
    out.append(bytes, pos, run);
    pos += run;
    if (pos == bytes.size()) break;
    AppendUtf8(out, to_cp(static_cast<unsigned char>(bytes[pos++])));
  }
  return out;
}

// The bytes of `utf8` added to `out` (room for them taken first).
template <typename FromCp>
void AppendUtf8AsSingleByte(std::string& out, std::string_view utf8, FromCp from_cp) {
  out.reserve(out.size() + utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // A run of ASCII, nearly the whole of most texts, is copied as it stands.
    const size_t ascii_end = pos + AsciiRun(utf8.substr(pos));
    if (ascii_end > pos) {
      out.append(utf8, pos, ascii_end - pos);
      pos = ascii_end;
      continue;
    }
    int mapped = from_cp(NextCodePoint(utf8, pos));
    out.push_back(mapped < 0 ? '?' : static_cast<char>(mapped));
  }
}

template <typename FromCp>
std::string Utf8ToSingleByte(std::string_view utf8, FromCp from_cp) {
  std::string out;
  AppendUtf8AsSingleByte(out, utf8, from_cp);
  return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

// Decodes one well-formed sequence at `pos` (moving past it); false, with `pos` unchanged,
// when the bytes there are not one.
bool DecodeSequence(std::string_view s, size_t& pos, char32_t& cp) {
  auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    ++pos;
    return true;
  }
  size_t len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (pos + len > s.size()) return false;
  for (size_t i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  pos += len;
  return true;
}

}  // namespace

char32_t NextCodePoint(std::string_view s, size_t& pos) {
  char32_t cp;
  if (DecodeSequence(s, pos, cp)) return cp;
  ++pos;
  return kReplacement;
}

bool IsValidUtf8(std::string_view s) {
  size_t pos = 0;
  char32_t cp;
  while (pos < s.size()) {
    // Markup and most field values are ASCII: eight bytes at a time while no byte has its high
    // bit set.
    if (s.size() - pos >= 8) {
      uint64_t oito;
      std::memcpy(&oito, s.data() + pos, 8);
      if ((oito & 0x8080808080808080ULL) == 0) {
        pos += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++pos;
    } else if (!DecodeSequence(s, pos, cp)) {
      return false;
    }
  }
  return true;
}

char32_t Cp1252ToCodePoint(uint8_t b) {
  return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : static_cast<char32_t>(b);
}

int CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  return ReverseLookup(kCp1252High, cp, 0x80);
}

std::string Cp1252ToUtf8(std::string_view bytes) { return SingleByteToUtf8(bytes, Cp1252ToCodePoint); }
std::string Utf8ToCp1252(std::string_view utf8) { return Utf8ToSingleByte(utf8, CodePointToCp1252); }
void AppendUtf8AsCp1252(std::string& out, std::string_view utf8) { AppendUtf8AsSingleByte(out, utf8, CodePointToCp1252); }

char32_t Cp850ToCodePoint(uint8_t b) { return b < 0x80 ? static_cast<char32_t>(b) : kCp850High[b - 0x80]; }

int CodePointToCp850(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  return ReverseLookup(kCp850High, cp, 0x80);
}

std::string Cp850ToUtf8(std::string_view bytes) { return SingleByteToUtf8(bytes, Cp850ToCodePoint); }
std::string Utf8ToCp850(std::string_view utf8) { return Utf8ToSingleByte(utf8, CodePointToCp850); }

std::string InputToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

}  // namespace orvo::rtl
