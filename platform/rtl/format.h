// platform/rtl/format.h — messages and fixed texts filled from a template:
// Format("Falha de gravação no diretório %s", {folder}).
//
// A placeholder is "%" [-] [width] [.precision] type, taking the next argument in order:
//   %d  an integer; the precision is the least number of digits ("%.2d" of 5 gives "05");
//   %u  an integer read as unsigned (a negative one as its two's complement);
//   %x  an integer in upper-case hexadecimal (negatives as their two's complement), the
//       precision as for %d;
//   %f  a floating-point number with precision decimals (2 when none is given), the
//       settings' decimal separator, rounded as FormatFloat rounds;
//   %n  as %f, with the integer digits grouped by the settings' thousands separator;
//   %s  a text; the precision is the most characters taken from it;
//   %%  a percent sign.
// The type letter may be upper case. The width, in characters, pads the result with blanks
// on the left, or on the right after "-"; a longer result is never cut. A placeholder whose
// argument is missing or of another kind, or that is malformed, raises EConvertError
// ("No argument for format '...'" / "Format '...' invalid or incompatible with argument").
// Arguments left over are ignored.
#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/format_settings.h"

namespace orvo::rtl {

// One argument of Format: an integer, a floating-point number or a text (a char is a
// one-character text). The text is referred to, not copied: the argument lives only for the
// call, as in Format(mask, {a, b}).
class FormatArg {
 public:
  enum class Kind { Integer, Float, Text };

  template <std::integral T>
  FormatArg(T value)  // NOLINT: implicit on purpose, as the list is written inline
      : kind_(Kind::Integer),
        integer_(static_cast<int64_t>(value)),
        wide_(sizeof(T) > 4),
        unsigned_(std::is_unsigned_v<T>) {}
  FormatArg(bool) = delete;  // a flag is no number or text here
  FormatArg(char value) : kind_(Kind::Text), char_(value), text_(&char_, 1) {}
  FormatArg(double value) : kind_(Kind::Float), float_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const char* value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}

  FormatArg(const FormatArg&) = delete;
  FormatArg& operator=(const FormatArg&) = delete;

  Kind kind() const { return kind_; }
  int64_t integer() const { return integer_; }
  // The integer's bits as an unsigned number of its own width (32 or 64 bits).
  uint64_t unsigned_integer() const {
    return wide_ || unsigned_ ? static_cast<uint64_t>(integer_)
                              : static_cast<uint64_t>(static_cast<uint32_t>(integer_));
  }
  bool is_unsigned() const { return unsigned_; }
  double floating() const { return float_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  int64_t integer_ = 0;
  bool wide_ = false;
  bool unsigned_ = false;
  double float_ = 0;
  char char_ = 0;
  std::string_view text_;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                   const TFormatSettings& settings);
// With the program's settings (FormatSettings()).
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace orvo::rtl
