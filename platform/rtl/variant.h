// platform/rtl/variant.h — the loosely typed value that field writers and readers pass
// around: empty (unassigned), null, Boolean, integer, floating-point number, date-time or
// text. A date-time is its own kind even though TDateTime is a double, so a value made with
// VarFromDateTime prints as a date and a plain double prints as a number.
//
// Conversions follow the Windows run-time rules the stored files and callers rely on:
// VarToStr gives "" for empty and null, "True"/"False", the integer in decimal, the number
// with up to 15 significant digits and the program's decimal separator, and the date-time
// as DateTimeToStr writes it. Converting a text to a number or a date reads it with the
// program's format settings; a value that does not convert raises EVariantTypeCastError, an
// EConvertError.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::rtl {

enum class TVarKind : std::uint8_t { varEmpty, varNull, varBoolean, varInteger, varDouble, varDate, varString };

// A variant that cannot become the type asked for
// ("Could not convert variant of type (String) into type (Double)").
class EVariantTypeCastError : public EConvertError {
 public:
  using EConvertError::EConvertError;
};

class Variant {
 public:
  Variant() = default;  // empty (unassigned)
  Variant(bool value) : FValue(value) {}
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                                    !std::is_same_v<T, char>>>
  Variant(T value) : FValue(static_cast<int64_t>(value)) {}
  Variant(double value) : FValue(value) {}
  Variant(const char* value) : FValue(std::string(value)) {}
  Variant(std::string value) : FValue(std::move(value)) {}
  Variant(std::string_view value) : FValue(std::string(value)) {}

  static Variant Null();
  static Variant FromDateTime(TDateTime value);

  TVarKind Kind() const;
  bool IsEmpty() const { return Kind() == TVarKind::varEmpty; }
  bool IsNull() const { return Kind() == TVarKind::varNull; }

  // The value held, for a variant known to hold that kind (no conversion).
  bool Boolean() const { return std::get<bool>(FValue); }
  int64_t Integer() const { return std::get<int64_t>(FValue); }
  double Double() const { return std::get<double>(FValue); }
  TDateTime Date() const { return std::get<DateValue>(FValue).value; }
  const std::string& String() const { return std::get<std::string>(FValue); }

  // Same kind and same value.
  bool operator==(const Variant& other) const = default;

 private:
  struct NullValue {
    bool operator==(const NullValue&) const = default;
  };
  struct DateValue {
    TDateTime value;
    bool operator==(const DateValue&) const = default;
  };
  std::variant<std::monostate, NullValue, bool, int64_t, double, DateValue, std::string> FValue;
};

// The Windows run-time names of the same operations.
inline Variant Null() { return Variant::Null(); }
inline Variant Unassigned() { return Variant(); }
inline Variant VarFromDateTime(TDateTime value) { return Variant::FromDateTime(value); }
inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
inline bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }

std::string VarToStr(const Variant& v);
// Number: empty gives 0, True gives -1, a date its day count, a text read as a number.
double VarToDouble(const Variant& v);
// Date-time: empty gives 0, a number is taken as a day count, a text is read by StrToDateTime.
TDateTime VarToDateTime(const Variant& v);
// Whole number: a floating value rounded to the nearest (halves to even), a text read as an
// integer.
int64_t VarToInt64(const Variant& v);

}  // namespace orvo::rtl
