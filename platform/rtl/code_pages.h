// platform/rtl/code_pages.h — UTF-8 and the single-byte code pages the program meets:
// Windows-1252 ("ANSI" of the Windows hosts whose files we read and write) and cp850
// (the DOS Latin-1 of some printers). Our own tables, so every byte maps as Windows maps
// it: the five holes of Windows-1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as U+0081...
// and write back as the same byte; a character a code page lacks becomes "?".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::rtl {

// Appends the UTF-8 bytes of a code point (a surrogate or a value above U+10FFFF becomes U+FFFD).
void AppendUtf8(std::string& out, char32_t code_point);

// The code point that starts at byte `pos` of UTF-8 text; `pos` moves past it. A byte that
// does not start a well-formed sequence gives U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view utf8, size_t& pos);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252.
char32_t Cp1252ToCodePoint(uint8_t byte);
int CodePointToCp1252(char32_t code_point);  // the byte, or -1 when the code page lacks it
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);
// Utf8ToCp1252's bytes added to the end of `out`.
void AppendUtf8AsCp1252(std::string& out, std::string_view utf8);

// cp850.
char32_t Cp850ToCodePoint(uint8_t byte);
int CodePointToCp850(char32_t code_point);  // the byte, or -1 when the code page lacks it
std::string Cp850ToUtf8(std::string_view bytes);
std::string Utf8ToCp850(std::string_view utf8);

// Outside input (files, replies, devices) becomes text by one rule: well-formed UTF-8 is
// kept as it is, anything else is read as Windows-1252.
std::string InputToUtf8(std::string_view bytes);

}  // namespace orvo::rtl
