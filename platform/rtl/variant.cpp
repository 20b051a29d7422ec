#include "platform/rtl/variant.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::rtl {

namespace {

const char* KindName(TVarKind kind) {
  switch (kind) {
    case TVarKind::varEmpty: return "Empty";
    case TVarKind::varNull: return "Null";
    case TVarKind::varBoolean: return "Boolean";
    case TVarKind::varInteger: return "Int64";
    case TVarKind::varDouble: return "Double";
    case TVarKind::varDate: return "Date";
    case TVarKind::varString: return "UnicodeString";
  }
  return "Unknown";
}

[[noreturn]] void CastError(const Variant& v, const char* target) {
  throw EVariantTypeCastError(std::string("Could not convert variant of type (") + KindName(v.Kind()) +
                              ") into type (" + target + ")");
}

// A number written with the program's decimal separator (blanks around it allowed, an
// optional sign and exponent).
bool TryTextToDouble(std::string_view text, double& value) {
  std::string s(TrimView(text));
  if (s.empty()) return false;
  const char sep = FormatSettings().DecimalSeparator;
  for (char& c : s) {
    if (c == sep) {
      c = '.';
    } else if (c == '.' && sep != '.') {
      return false;
    }
  }
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

bool TryTextToInt64(std::string_view text, int64_t& value) {
  std::string_view s = TrimView(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.FValue = NullValue{};
  return v;
}

Variant Variant::FromDateTime(TDateTime value) {
  Variant v;
  v.FValue = DateValue{value};
  return v;
}

TVarKind Variant::Kind() const { return static_cast<TVarKind>(FValue.index()); }

std::string VarToStr(const Variant& v) {
  switch (v.Kind()) {
    case TVarKind::varEmpty:
    case TVarKind::varNull: return "";
    case TVarKind::varBoolean: return v.Boolean() ? "True" : "False";
    case TVarKind::varInteger: return std::to_string(v.Integer());
    case TVarKind::varDouble: return FloatToStr(v.Double());
    case TVarKind::varDate: return DateTimeToStr(v.Date());
    case TVarKind::varString: return v.String();
  }
  return "";
}

double VarToDouble(const Variant& v) {
  switch (v.Kind()) {
    case TVarKind::varEmpty: return 0;
    case TVarKind::varNull: break;
    case TVarKind::varBoolean: return v.Boolean() ? -1 : 0;
    case TVarKind::varInteger: return static_cast<double>(v.Integer());
    case TVarKind::varDouble: return v.Double();
    case TVarKind::varDate: return v.Date();
    case TVarKind::varString: {
      double d = 0;
      if (TryTextToDouble(v.String(), d)) return d;
      break;
    }
  }
  CastError(v, "Double");
}

TDateTime VarToDateTime(const Variant& v) {
  switch (v.Kind()) {
    case TVarKind::varEmpty: return 0;
    case TVarKind::varNull: break;
    case TVarKind::varBoolean: return v.Boolean() ? -1 : 0;
    case TVarKind::varInteger: return static_cast<double>(v.Integer());
    case TVarKind::varDouble: return v.Double();
    case TVarKind::varDate: return v.Date();
    case TVarKind::varString: {
      TDateTime d = 0;
      if (TryStrToDateTime(v.String(), d)) return d;
      break;
    }
  }
  CastError(v, "Date");
}

int64_t VarToInt64(const Variant& v) {
  switch (v.Kind()) {
    case TVarKind::varEmpty: return 0;
    case TVarKind::varNull: break;
    case TVarKind::varBoolean: return v.Boolean() ? -1 : 0;
    case TVarKind::varInteger: return v.Integer();
    case TVarKind::varDouble:
    case TVarKind::varDate: {
      const double d = v.Kind() == TVarKind::varDouble ? v.Double() : v.Date();
      if (std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(std::nearbyint(d));
      break;
    }
    case TVarKind::varString: {
      int64_t i = 0;
      if (TryTextToInt64(v.String(), i)) return i;
      double d = 0;
      if (TryTextToDouble(v.String(), d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(std::nearbyint(d));
      break;
    }
  }
  CastError(v, "Int64");
}

}  // namespace orvo::rtl
