#include "platform/rtl/format.h"

#include <array>
#include <charconv>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::rtl {
namespace {

[[noreturn]] void InvalidFormat(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

[[noreturn]] void ArgumentMissing(std::string_view format) {
  throw EConvertError("No argument for format '" + std::string(format) + "'");
}

std::string UnsignedDigits(uint64_t value, int base) {
  std::array<char, 24> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, base);
  std::string digits(buf.data(), r.ptr);
  if (base == 16)
    for (char& c : digits)
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
  return digits;
}

// The digits left-filled with zeros to `precision`, after the sign.
std::string IntegerText(bool negative, std::string digits, int precision) {
  if (precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

// The number mask of %f and %n: "0.00" or ",0.00" with `decimals` places.
std::string FixedMask(int decimals, bool thousands) {
  std::string mask = thousands ? ",0" : "0";
  if (decimals > 0) {
    mask.push_back('.');
    mask.append(static_cast<size_t>(decimals), '0');
  }
  return mask;
}

int ReadNumber(std::string_view format, size_t& pos) {
  int n = 0;
  while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
    if (n > 100000) InvalidFormat(format);
    n = n * 10 + (format[pos++] - '0');
  }
  return n;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                   const TFormatSettings& settings) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  auto next_arg = args.begin();
  size_t pos = 0;
  while (pos < format.size()) {
    size_t percent = format.find('%', pos);
    if (percent == std::string_view::npos) {
      out.append(format.substr(pos));
      break;
    }
    out.append(format.substr(pos, percent - pos));
    pos = percent + 1;
    if (pos < format.size() && format[pos] == '%') {
      out.push_back('%');
      ++pos;
      continue;
    }
    bool left = pos < format.size() && format[pos] == '-';
    if (left) ++pos;
    int width = ReadNumber(format, pos);
    int precision = -1;
    if (pos < format.size() && format[pos] == '.') {
      ++pos;
      precision = ReadNumber(format, pos);
    }
    if (pos >= format.size()) InvalidFormat(format);
    char type = format[pos++];
    if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 32);
    if (type != 'D' && type != 'U' && type != 'X' && type != 'F' && type != 'N' && type != 'S')
      InvalidFormat(format);
    if (next_arg == args.end()) ArgumentMissing(format);
    const FormatArg& arg = *next_arg++;

    std::string piece;
    switch (type) {
      case 'D':
        if (arg.kind() != FormatArg::Kind::Integer) InvalidFormat(format);
        if (arg.is_unsigned() || arg.integer() >= 0) {
          piece = IntegerText(false, UnsignedDigits(static_cast<uint64_t>(arg.integer()), 10), precision);
        } else {
          piece = IntegerText(true, UnsignedDigits(0 - static_cast<uint64_t>(arg.integer()), 10), precision);
        }
        break;
      case 'U':
      case 'X':
        if (arg.kind() != FormatArg::Kind::Integer) InvalidFormat(format);
        piece = IntegerText(false, UnsignedDigits(arg.unsigned_integer(), type == 'X' ? 16 : 10), precision);
        break;
      case 'F':
      case 'N':
        if (arg.kind() != FormatArg::Kind::Float) InvalidFormat(format);
        piece = FormatFloat(FixedMask(precision < 0 ? 2 : precision, type == 'N'), arg.floating(), settings);
        break;
      default:  // 'S'
        if (arg.kind() != FormatArg::Kind::Text) InvalidFormat(format);
        piece = precision < 0 ? std::string(arg.text()) : Utf8Copy(arg.text(), 1, precision);
        break;
    }
    int length = Utf8Length(piece);
    if (length < width) {
      std::string fill(static_cast<size_t>(width - length), ' ');
      if (left) {
        piece += fill;
      } else {
        piece.insert(0, fill);
      }
    }
    out += piece;
  }
  return out;
}

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, args, FormatSettings());
}

}  // namespace orvo::rtl
