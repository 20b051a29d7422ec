#include "platform/rtl/utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/rtl/code_pages.h"

namespace orvo::rtl {
namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Number of leading bytes of p[0..n) that are ASCII, checked eight bytes at a time.
size_t AsciiPrefix(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & kHighBits) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Moves `pos` forward by up to `count` characters; `count` keeps the characters that were
// left when the text ended.
size_t Advance(std::string_view text, size_t pos, size_t& count) {
  while (count > 0 && pos < text.size()) {
    size_t run = AsciiPrefix(text.data() + pos, std::min(count, text.size() - pos));
    pos += run;
    count -= run;
    if (count == 0 || pos >= text.size()) break;
    NextCodePoint(text, pos);
    --count;
  }
  return pos;
}

size_t CountCharacters(std::string_view text) {
  size_t count = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t run = AsciiPrefix(text.data() + pos, text.size() - pos);
    pos += run;
    count += run;
    if (pos >= text.size()) break;
    NextCodePoint(text, pos);
    ++count;
  }
  return count;
}

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

bool IsAscii(std::string_view text) { return AsciiPrefix(text.data(), text.size()) == text.size(); }

int Utf8Length(std::string_view text) {
  // Most texts measured are short and ASCII: their bytes are looked at together, without a
  // branch a byte, before any is decoded.
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  if ((bits & kHighBits) == 0) return static_cast<int>(text.size());
  return static_cast<int>(CountCharacters(text));
}

size_t ByteOffsetOfIndex(std::string_view text, int index) {
  if (index <= 1) return 0;
  size_t count = static_cast<size_t>(index) - 1;
  return Advance(text, 0, count);
}

int IndexOfByteOffset(std::string_view text, size_t offset) {
  size_t end = std::min(offset, text.size());
  size_t pos = 0;
  size_t index = 1;
  while (pos < end) {
    size_t run = AsciiPrefix(text.data() + pos, end - pos);
    pos += run;
    index += run;
    if (pos >= end) break;
    NextCodePoint(text, pos);
    if (pos > end) break;  // the offset falls inside this character
    ++index;
  }
  return static_cast<int>(index);
}

std::string Utf8Copy(std::string_view text, int start, int count) {
  if (start < 1) start = 1;
  if (count <= 0) return {};
  size_t skip = static_cast<size_t>(start) - 1;
  size_t first = Advance(text, 0, skip);
  if (skip > 0) return {};
  size_t take = static_cast<size_t>(count);
  size_t last = Advance(text, first, take);
  return std::string(text.substr(first, last - first));
}

int Utf8Pos(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  size_t found = text.find(needle);
  return found == std::string_view::npos ? 0 : IndexOfByteOffset(text, found);
}

int Utf8PosEx(std::string_view needle, std::string_view text, int offset) {
  if (needle.empty() || offset < 1) return 0;
  size_t skip = static_cast<size_t>(offset) - 1;
  size_t start = Advance(text, 0, skip);
  if (skip > 0) return 0;
  size_t found = text.find(needle, start);
  if (found == std::string_view::npos) return 0;
  return offset + static_cast<int>(CountCharacters(text.substr(start, found - start)));
}

char32_t UpperCodePoint(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 32;
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 32;
  if (ch == 0xFF) return 0x178;
  return ch;
}

char32_t LowerCodePoint(char32_t ch) {
  if (ch >= 'A' && ch <= 'Z') return ch + 32;
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return ch + 32;
  if (ch == 0x178) return 0xFF;
  return ch;
}

// The Latin-1 letters are U+00C0..U+00FF, written C3 80..C3 BF, so their case changes by
// moving the second byte by 0x20; only ÿ (C3 BF) and Ÿ (C5 B8) differ in their first byte.
// Both map byte by byte without decoding.
std::string Utf8UpperCase(std::string_view text) {
  std::string out(text);
  if (IsAscii(text)) {
    for (char& c : out) c = AsciiUpper(c);
    return out;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b < 0x80) {
      out[i] = AsciiUpper(out[i]);
    } else if (b == 0xC3 && i + 1 < out.size()) {
      auto c = static_cast<unsigned char>(out[i + 1]);
      if (c >= 0xA0 && c <= 0xBE && c != 0xB7) {
        out[i + 1] = static_cast<char>(c - 0x20);
      } else if (c == 0xBF) {
        out[i] = static_cast<char>(0xC5);
        out[i + 1] = static_cast<char>(0xB8);
      }
      ++i;
    }
  }
  return out;
}

std::string Utf8LowerCase(std::string_view text) {
  std::string out(text);
  if (IsAscii(text)) {
    for (char& c : out) c = AsciiLower(c);
    return out;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<unsigned char>(out[i]);
    if (b < 0x80) {
      out[i] = AsciiLower(out[i]);
    } else if (i + 1 < out.size()) {
      auto c = static_cast<unsigned char>(out[i + 1]);
      if (b == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97) {
        out[i + 1] = static_cast<char>(c + 0x20);
        ++i;
      } else if (b == 0xC5 && c == 0xB8) {
        out[i] = static_cast<char>(0xC3);
        out[i + 1] = static_cast<char>(0xBF);
        ++i;
      }
    }
  }
  return out;
}

// Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so trimming bytes of 32 or
// below never cuts a character.
std::string_view TrimView(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string TrimLeft(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlankOrControl(text[first])) ++first;
  return std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  size_t last = text.size();
  while (last > 0 && IsBlankOrControl(text[last - 1])) --last;
  return std::string(text.substr(0, last));
}

int CompareText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      char ua = AsciiUpper(static_cast<char>(ca)), ub = AsciiUpper(static_cast<char>(cb));
      if (ua != ub) return ua < ub ? -1 : 1;
      ++i, ++j;
      continue;
    }
    char32_t ua = UpperCodePoint(NextCodePoint(a, i));
    char32_t ub = UpperCodePoint(NextCodePoint(b, j));
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Case mapping keeps the byte length of every character, so texts of different byte
// lengths never match.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string StringOfChar(char32_t ch, int count) {
  if (count <= 0) return {};
  if (ch < 0x80) return std::string(static_cast<size_t>(count), static_cast<char>(ch));
  std::string one;
  AppendUtf8(one, ch);
  std::string out;
  out.reserve(one.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out += one;
  return out;
}

}  // namespace orvo::rtl
