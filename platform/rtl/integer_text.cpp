#include "platform/rtl/integer_text.h"

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::rtl {
namespace {

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits of `s` from `i` on, in base 16 or 10, as an integer of `bits` (32 or 64) bits with
// that sign. Hexadecimal takes the whole width; decimal is bounded by the signed range.
bool ParseDigits(std::string_view s, size_t i, bool negative, bool hex, int bits, int64_t& out) {
  if (i >= s.size()) return false;
  const uint64_t max_hex = bits == 64 ? UINT64_MAX : UINT32_MAX;
  const uint64_t max_decimal = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
  uint64_t value = 0;
  for (; i < s.size(); ++i) {
    int digit = DigitValue(s[i], hex);
    if (digit < 0) return false;
    if (hex) {
      if (value > (max_hex >> 4)) return false;
      value = value * 16 + static_cast<uint64_t>(digit);
    } else {
      if (value > (max_decimal - static_cast<uint64_t>(digit)) / 10) return false;
      value = value * 10 + static_cast<uint64_t>(digit);
    }
  }
  if (negative) value = 0 - value;
  out = bits == 64 ? static_cast<int64_t>(value) : static_cast<int32_t>(static_cast<uint32_t>(value));
  return true;
}

// An integer of `bits` (32 or 64) bits by the rule of TryStrToInt.
bool ParseInteger(std::string_view s, int bits, int64_t& out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  return ParseDigits(s, i, negative, hex, bits, out);
}

// A decimal integer of `bits` (32 or 64) bits by the rule of TryStrToIntDecimal.
bool ParseDecimal(std::string_view s, int bits, int64_t& out) {
  s = TrimView(s);
  const bool negative = !s.empty() && s.front() == '-';
  const size_t i = !s.empty() && (s.front() == '-' || s.front() == '+') ? 1 : 0;
  return ParseDigits(s, i, negative, false, bits, out);
}

// A 32-bit integer by one of the two rules; `value` untouched when the text is none.
bool Parse32(bool (*parse)(std::string_view, int, int64_t&), std::string_view text, int32_t& value) {
  int64_t parsed = 0;
  if (!parse(text, 32, parsed)) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

}  // namespace

void RaiseInvalidInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

bool TryStrToInt(std::string_view text, int32_t& value) { return Parse32(ParseInteger, text, value); }

bool TryStrToInt64(std::string_view text, int64_t& value) { return ParseInteger(text, 64, value); }

bool TryStrToIntDecimal(std::string_view text, int32_t& value) { return Parse32(ParseDecimal, text, value); }

bool TryStrToInt64Decimal(std::string_view text, int64_t& value) { return ParseDecimal(text, 64, value); }

int32_t StrToInt(std::string_view text) { return StrToIntWith<int32_t>(text, TryStrToInt); }

int64_t StrToInt64(std::string_view text) { return StrToIntWith<int64_t>(text, TryStrToInt64); }

int32_t StrToIntDaChave(std::string_view text, std::string_view section, std::string_view key) {
  int32_t value = 0;
  if (TryStrToIntDecimal(text, value)) return value;
  throw EConvertError("Valor inválido na chave " + std::string(key) + " da seção [" + std::string(section) + "]: '" +
                      std::string(text) + "' não é um número inteiro");
}

}  // namespace orvo::rtl
