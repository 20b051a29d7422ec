#include "platform/rtl/format_float.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace orvo::rtl {
namespace {

constexpr int kSignificantDigits = 15;

// A value as decimal digits: |value| = 0.digits × 10^exponent. The digits have no leading or
// trailing zeros; no digits means zero (and then the exponent is 0).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

// Reads the output of to_chars in scientific form ("d.ddde±x") into digits and exponent.
Decimal ParseScientific(const char* first, const char* last) {
  Decimal d;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p)
    if (*p != '.') d.digits.push_back(*p);
  // The exponent: "e", a sign, then digits (the text is not terminated).
  bool negative = p + 1 < last && p[1] == '-';
  int exponent = 0;
  std::from_chars(p + 2, last, exponent);
  d.exponent = (negative ? -exponent : exponent) + 1;
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit after them.
void RoundDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d = {};
    return;
  }
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

// The magnitude of a finite value at 15 significant digits. Eighteen correctly rounded digits
// settle the rounding at the fifteenth except when they end in exactly "500"; then the exact
// binary value, whose decimal expansion has at most 767 significant digits, decides.
Decimal SignificantDigits(double value) {
  value = std::fabs(value);
  if (value == 0) return {};
  std::array<char, 32> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 17);
  // "d.ddddddddddddddddde±x": the eighteen digits are rounded here, so that the value keeps
  // its fifteen digits without a longer text being built for every number formatted.
  std::array<char, 18> digits;
  digits[0] = buf[0];
  std::copy(buf.data() + 2, buf.data() + 19, digits.data() + 1);
  if (std::string_view(digits.data() + kSignificantDigits, 3) == "500") {
    std::array<char, 800> exact;
    r = std::to_chars(exact.data(), exact.data() + exact.size(), value, std::chars_format::scientific, 770);
    Decimal d = ParseScientific(exact.data(), r.ptr);
    RoundDigits(d, kSignificantDigits);
    return d;
  }
  Decimal d;
  const bool negative = buf[20] == '-';
  int exponent = 0;
  std::from_chars(buf.data() + 21, r.ptr, exponent);
  d.exponent = (negative ? -exponent : exponent) + 1;
  size_t keep = kSignificantDigits;
  if (digits[kSignificantDigits] >= '5') {
    size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') --i;
    if (i == 0) {
      // All nines: the value rounds up to the next power of ten.
      digits[0] = '1';
      keep = 1;
      ++d.exponent;
    } else {
      ++digits[i - 1];
      keep = i;
    }
  }
  while (keep > 0 && digits[keep - 1] == '0') --keep;
  d.digits.assign(digits.data(), keep);
  return d;
}

// Digit `i` (0-based from the first significant digit), zero past the stored ones.
char DigitAt(const Decimal& d, int i) {
  return (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(i)] : '0';
}

const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value > 0 ? "INF" : "-INF";
}

std::string GeneralForm(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  Decimal d = SignificantDigits(value);
  if (d.digits.empty()) return "0";
  std::string out;
  if (value < 0) out.push_back('-');
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent > kSignificantDigits || d.exponent < -3) {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out.push_back(settings.DecimalSeparator);
      out.append(d.digits, 1);
    }
    out.push_back('E');
    out += std::to_string(d.exponent - 1);
  } else if (d.exponent <= 0) {
    out.push_back('0');
    out.push_back(settings.DecimalSeparator);
    out.append(static_cast<size_t>(-d.exponent), '0');
    out += d.digits;
  } else {
    for (int i = 0; i < d.exponent; ++i) out.push_back(DigitAt(d, i));
    if (n > d.exponent) {
      out.push_back(settings.DecimalSeparator);
      out.append(d.digits, static_cast<size_t>(d.exponent));
    }
  }
  return out;
}

// Up to three sections split at ";" outside quoted literals; a fourth and later ones are ignored.
struct Sections {
  std::array<std::string_view, 3> text;
  int count = 0;
  bool Has(int i) const { return i < count && !text[static_cast<size_t>(i)].empty(); }
};

// Position just past the quoted literal that opens at `pos` (the end of the mask when the
// closing quote is missing).
size_t SkipQuoted(std::string_view mask, size_t pos) {
  size_t close = mask.find(mask[pos], pos + 1);
  return close == std::string_view::npos ? mask.size() : close + 1;
}

Sections SplitSections(std::string_view mask) {
  Sections s;
  size_t start = 0, pos = 0;
  while (pos < mask.size() && s.count < 2) {
    char c = mask[pos];
    if (c == '"' || c == '\'') {
      pos = SkipQuoted(mask, pos);
    } else if (c == ';') {
      s.text[static_cast<size_t>(s.count++)] = mask.substr(start, pos - start);
      start = ++pos;
    } else {
      ++pos;
    }
  }
  size_t end = pos;
  while (end < mask.size()) {
    if (mask[end] == '"' || mask[end] == '\'') {
      end = SkipQuoted(mask, end);
    } else if (mask[end] == ';') {
      break;
    } else {
      ++end;
    }
  }
  s.text[static_cast<size_t>(s.count++)] = mask.substr(start, end - start);
  return s;
}

// What a section asks for, read before any digit is written.
struct Layout {
  int integer_places = 0;   // digit placeholders before the decimal point
  int fraction_places = 0;  // digit placeholders after it
  int min_integer = 0;      // integer digits always written (from the first "0" on)
  int min_fraction = 0;     // decimals always written (up to the last "0")
  bool thousands = false;
  bool scientific = false;
  bool percent = false;
};

// An "E" or "e" followed by a sign starts an exponent.
bool IsExponentAt(std::string_view section, size_t pos) {
  return (section[pos] == 'E' || section[pos] == 'e') && pos + 1 < section.size() &&
         (section[pos + 1] == '+' || section[pos + 1] == '-');
}

Layout ScanSection(std::string_view section) {
  Layout l;
  bool after_point = false;
  int first_zero = -1, last_zero = -1, placeholders = 0, point_at = -1;
  size_t pos = 0;
  while (pos < section.size()) {
    char c = section[pos];
    if (c == '"' || c == '\'') {
      pos = SkipQuoted(section, pos);
      continue;
    }
    if (IsExponentAt(section, pos)) {
      l.scientific = true;
      pos += 2;
      while (pos < section.size() && section[pos] == '0') ++pos;
      continue;
    }
    if (c == '0' || c == '#') {
      if (c == '0') {
        if (first_zero < 0) first_zero = placeholders;
        last_zero = placeholders;
      }
      ++placeholders;
    } else if (c == '.' && !after_point) {
      after_point = true;
      point_at = placeholders;
    } else if (c == ',' && !after_point) {
      l.thousands = true;
    } else if (c == '%') {
      l.percent = true;
    }
    ++pos;
  }
  if (point_at < 0) point_at = placeholders;
  l.integer_places = point_at;
  l.fraction_places = placeholders - point_at;
  l.min_integer = (first_zero >= 0 && first_zero < point_at) ? point_at - first_zero : 0;
  l.min_fraction = last_zero >= point_at ? last_zero - point_at + 1 : 0;
  return l;
}

// The section's digits: the integer part as a digit text (empty when it is zero), the
// decimals to write, and for scientific sections the exponent to print.
struct Rendering {
  std::string integer;
  std::string fraction;
  int exponent = 0;
};

// Rounds the magnitude to what the section shows. False when it rounds to zero.
bool RoundForSection(Decimal& d, const Layout& l) {
  if (d.digits.empty()) return false;
  if (l.percent) d.exponent += 2;
  RoundDigits(d, l.scientific ? std::max(l.integer_places + l.fraction_places, 1)
                              : d.exponent + l.fraction_places);
  return !d.digits.empty();
}

Rendering Render(const Decimal& d, const Layout& l) {
  Rendering r;
  // Scientific: every integer placeholder takes a digit, the exponent takes the rest.
  int integer_digits = l.scientific ? l.integer_places : d.exponent;
  if (l.scientific && !d.digits.empty()) r.exponent = d.exponent - l.integer_places;
  for (int i = 0; i < integer_digits; ++i) r.integer.push_back(DigitAt(d, i));
  int significant = std::max(static_cast<int>(d.digits.size()) - integer_digits, 0);
  int decimals = std::min(std::max(significant, l.min_fraction), l.fraction_places);
  for (int i = 0; i < decimals; ++i) r.fraction.push_back(DigitAt(d, integer_digits + i));
  if (!l.scientific) {
    size_t nonzero = r.integer.find_first_not_of('0');
    r.integer.erase(0, nonzero == std::string::npos ? r.integer.size() : nonzero);
  }
  return r;
}

// Writes the section with the digits in place of its placeholders.
std::string Apply(std::string_view section, const Layout& l, const Rendering& r, bool minus,
                  const TFormatSettings& settings) {
  std::string out;
  out.reserve(section.size() + r.integer.size() + r.fraction.size() + 8);
  if (minus) out.push_back('-');
  const int length = static_cast<int>(r.integer.size());
  const int width = std::max(length, l.min_integer);
  auto put_integer_place = [&](int place) {
    out.push_back(place <= length ? r.integer[static_cast<size_t>(length - place)] : '0');
    if (l.thousands && place > 1 && (place - 1) % 3 == 0) out.push_back(settings.ThousandSeparator);
  };
  int placeholder = 0;
  size_t pos = 0;
  while (pos < section.size()) {
    char c = section[pos];
    if (c == '"' || c == '\'') {
      size_t end = SkipQuoted(section, pos);
      size_t inner_end = (end > pos + 1 && section[end - 1] == c) ? end - 1 : end;
      out.append(section.substr(pos + 1, inner_end - pos - 1));
      pos = end;
      continue;
    }
    if (IsExponentAt(section, pos)) {
      out.push_back(c);
      bool always_sign = section[pos + 1] == '+';
      pos += 2;
      size_t zeros = 0;
      while (pos < section.size() && section[pos] == '0') ++pos, ++zeros;
      if (r.exponent < 0) {
        out.push_back('-');
      } else if (always_sign) {
        out.push_back('+');
      }
      std::string digits = std::to_string(std::abs(r.exponent));
      if (digits.size() < zeros) out.append(zeros - digits.size(), '0');
      out += digits;
      continue;
    }
    if (c == '0' || c == '#') {
      if (placeholder == 0) {
        // Integer digits beyond the mask's placeholders go before the first one.
        for (int place = width; place > l.integer_places; --place) put_integer_place(place);
      }
      if (placeholder < l.integer_places) {
        int place = l.integer_places - placeholder;
        if (place <= width) put_integer_place(place);
      } else {
        int decimal = placeholder - l.integer_places;
        if (decimal < static_cast<int>(r.fraction.size())) {
          if (decimal == 0) out.push_back(settings.DecimalSeparator);
          out.push_back(r.fraction[static_cast<size_t>(decimal)]);
        }
      }
      ++placeholder;
    } else if (c != '.' && c != ',') {
      out.push_back(c);
    }
    ++pos;
  }
  return out;
}

}  // namespace

std::string FloatToStr(double value, const TFormatSettings& settings) { return GeneralForm(value, settings); }

std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  Sections sections = SplitSections(mask);
  const int zero_section = sections.Has(2) ? 2 : 0;
  int section = value > 0 ? 0 : value < 0 ? (sections.Has(1) ? 1 : 0) : zero_section;
  if (!sections.Has(section)) return GeneralForm(value, settings);

  Layout layout = ScanSection(sections.text[static_cast<size_t>(section)]);
  Decimal d = SignificantDigits(value);
  if (!RoundForSection(d, layout) && section != zero_section) {
    section = zero_section;
    if (!sections.Has(section)) return GeneralForm(0, settings);
    layout = ScanSection(sections.text[static_cast<size_t>(section)]);
  }
  bool minus = value < 0 && section == 0 && !d.digits.empty();
  return Apply(sections.text[static_cast<size_t>(section)], layout, Render(d, layout), minus, settings);
}

std::string FormatFloatDecimals(double value, int decimals, std::string_view separator) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  decimals = std::max(decimals, 0);
  Decimal d = SignificantDigits(value);
  if (!d.digits.empty()) RoundDigits(d, d.exponent + decimals);
  std::string out;
  out.reserve(static_cast<size_t>(std::max(d.exponent, 1) + decimals) + separator.size() + 1);
  if (value < 0 && !d.digits.empty()) out += '-';
  if (d.exponent <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) out += DigitAt(d, i);
  }
  if (decimals > 0) {
    out.append(separator);
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.exponent + i);
  }
  return out;
}

std::string FormatFloat(std::string_view mask, double value) {
  return FormatFloat(mask, value, FormatSettings());
}

}  // namespace orvo::rtl
