// platform/rtl/integer_text.h — integers read from text, and the one error for a text that
// is no integer: EConvertError "'text' is not a valid integer value".
#pragma once
#include <cstdint>
#include <string_view>

namespace orvo::rtl {

// Raises EConvertError "'text' is not a valid integer value".
[[noreturn]] void RaiseInvalidInteger(std::string_view text);

// The integer rule of the Windows hosts (configuration values, edit fields, attributes):
// leading blanks, a sign, then decimal digits or hexadecimal ones after "$", "x" or "0x";
// nothing after the digits. Hexadecimal takes the whole width, so "$FFFFFFFF" is -1 in
// 32 bits. False for anything else or a value beyond the width.
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);

// An integer written in decimal alone, the rule of the document forms' integer keys: blanks
// (spaces, tabs, any character up to 32, as TrimView) around it, a sign, then the digits 0 to 9. "$10", "0x1F", "x10", "1e3", "2,5"
// and an empty text are no integer; false also for a value beyond the width.
bool TryStrToIntDecimal(std::string_view text, int32_t& value);
bool TryStrToInt64Decimal(std::string_view text, int64_t& value);

// The same rule as TryStrToInt, raising RaiseInvalidInteger's error for a text that is no integer.
int32_t StrToInt(std::string_view text);

// The integer of a key of an INI form, in decimal alone (TryStrToIntDecimal); a text that is no integer raises
// EConvertError naming the key and its section in Portuguese: "Valor inválido na chave dia da
// seção [forDia001]: '1a' não é um número inteiro".
int32_t StrToIntDaChave(std::string_view text, std::string_view section, std::string_view key);
int64_t StrToInt64(std::string_view text);

// The integer that `try_read(text, value)` reads, for a field whose reading rule is its
// own (fixed-width digits of an access key, a trimmed XML content); a text the rule
// refuses raises RaiseInvalidInteger's error naming the text.
template <class T, class TryRead>
T StrToIntWith(std::string_view text, TryRead try_read) {
  T value{};
  if (!try_read(text, value)) RaiseInvalidInteger(text);
  return value;
}

}  // namespace orvo::rtl
