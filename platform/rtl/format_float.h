// platform/rtl/format_float.h — numbers written through a number mask, as amounts,
// quantities and rates appear on documents, receipts and bank files.
//
// Mask language:
//   0      a digit that is always written;
//   #      a digit written only when significant;
//   .      the decimal point (written as the settings' decimal separator);
//   ,      before the decimal point: group the integer digits by thousands with the
//          settings' thousands separator;
//   %      multiplies the value by 100 (the sign itself is written);
//   E+ E- e+ e-   scientific notation; the zeros after the sign give the least number of
//          exponent digits; "+" writes the sign of positive exponents too;
//   '...' "..."   literal text; any other character is written as it stands;
//   ;      separates the sections for positive, negative and zero values.
// Sections: with one section it serves every value (negatives get a leading "-"); with two,
// the second is for negative values and is written without a "-"; with three, the third is
// for zero. An empty or missing negative or zero section falls back to the first one. An
// empty first section (or an empty mask) writes the value as FloatToStr does. A value that
// rounds to zero at the section's decimals is written as zero: through the zero section when
// there is one, else through the first section, never with a "-".
// Not-a-number and the infinities are written "NAN", "INF" and "-INF" whatever the mask.
//
// Rounding: the value is first taken to 15 significant decimal digits (the precision of a
// double, correctly rounded, a tie at the sixteenth digit going away from zero), then those
// digits are rounded half away from zero to the mask's decimals. So 0.125 to two decimals
// gives "0,13", and 1.005 (stored as 1.00499999999999989...) gives "1,01" as written, where
// printf gives "0,12" and "1,00".
#pragma once
#include <string>
#include <string_view>

#include "platform/rtl/format_settings.h"

namespace orvo::rtl {

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& settings);
// With the program's settings (FormatSettings()).
std::string FormatFloat(std::string_view mask, double value);
// FormatFloat with the mask "0" followed, when `decimals` > 0, by the decimal separator and
// `decimals` zeros ("0.00"), written with `separator` and without reading a mask: the same
// digits and rounding, for the fields written by the thousand.
std::string FormatFloatDecimals(double value, int decimals, std::string_view separator);

// The shortest general form: up to 15 significant digits without trailing zeros, in
// exponent form ("1,5E20", "1E-5") when the value has more than 15 integer digits or is
// below 0.0001 in magnitude.
std::string FloatToStr(double value, const TFormatSettings& settings);
std::string FloatToStr(double value);

}  // namespace orvo::rtl
