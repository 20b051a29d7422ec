// platform/rtl/utf8_text.h — character-level work on UTF-8 text. Lengths, positions and
// counts are in characters (Unicode code points), 1-based like the rest of the program,
// never in bytes. Pure ASCII stretches are handled byte by byte without decoding, since
// these routines run for nearly every field of every document.
//
// Text is expected to be well-formed UTF-8 (outside input is made so by InputToUtf8). A byte
// that does not start a well-formed sequence counts as one character, as NextCodePoint reads it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orvo::rtl {

// Whether every byte is below 0x80 (the text is plain ASCII: one byte per character).
bool IsAscii(std::string_view text);

// Number of characters of the text.
int Utf8Length(std::string_view text);

// `count` characters from the 1-based character position `start`. A start below 1 counts as 1;
// a count past the end is cut there; a count of 0 or below, or a start past the end, gives "".
std::string Utf8Copy(std::string_view text, int start, int count);

// 1-based character position of the first occurrence of `needle` in `text`; 0 when absent.
// An empty needle is never found.
int Utf8Pos(std::string_view needle, std::string_view text);

// As Utf8Pos, searching from the 1-based character position `offset` on. An offset below 1 or
// past the end of the text finds nothing.
int Utf8PosEx(std::string_view needle, std::string_view text, int offset = 1);

// Byte offset at which the character at 1-based position `index` starts; text.size() when
// the index is past the end, 0 when it is below 1.
size_t ByteOffsetOfIndex(std::string_view text, int index);

// 1-based position of the character that holds byte `offset` (the byte count before it in
// characters, plus one); an offset at or past the end gives Utf8Length(text) + 1.
int IndexOfByteOffset(std::string_view text, size_t offset);

// Case mapping of ASCII and Latin-1 letters: a-z <-> A-Z, à-þ <-> À-Þ (the signs ÷ and ×
// are not letters) and ÿ <-> Ÿ. Every other character is kept, ß included.
char32_t UpperCodePoint(char32_t ch);
char32_t LowerCodePoint(char32_t ch);
std::string Utf8UpperCase(std::string_view text);
std::string Utf8LowerCase(std::string_view text);

// The text without the characters with a code of 32 or below (blanks, tabs, line breaks and
// other control characters) at both ends / at its start / at its end.
std::string Trim(std::string_view text);
// Trim without copying: the part of `text` it keeps.
std::string_view TrimView(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Compares two texts without regard to case (both taken in upper case as Utf8UpperCase
// maps them), character by character; a text that is a prefix of the other is smaller.
// The result is below 0, 0 or above 0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// `count` times the character (empty for a count of 0 or below).
std::string StringOfChar(char32_t ch, int count);

}  // namespace orvo::rtl
