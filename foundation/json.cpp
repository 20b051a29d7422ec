#include "foundation/json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

using nlohmann::ordered_json;

namespace {

bool BlankText(std::string_view s) { return rtl::Trim(s).empty(); }

// A number in the general form is kept in the tree as the bytes of its text, marked with
// this subtype, and written as it stands. Parsed text never gives a binary value, so only
// AddPairGeneralNumber puts one there, and its text holds a number only.
constexpr std::uint8_t kGeneralNumber = 0x4E;

bool IsGeneralNumber(const ordered_json& j) {
  return j.is_binary() && j.get_binary().has_subtype() && j.get_binary().subtype() == kGeneralNumber;
}

std::string GeneralNumberOf(const ordered_json& j) {
  const auto& bytes = j.get_binary();
  return std::string(bytes.begin(), bytes.end());
}

bool HoldsGeneralNumber(const ordered_json& j) {
  if (IsGeneralNumber(j)) return true;
  if (j.is_structured())
    for (const auto& e : j)
      if (HoldsGeneralNumber(e)) return true;
  return false;
}

std::string DumpScalar(const ordered_json& j) {
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void DumpInto(const ordered_json& j, std::string& out) {
  if (j.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ',';
      first = false;
      out += DumpScalar(ordered_json(it.key()));
      out += ':';
      DumpInto(it.value(), out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& e : j) {
      if (!first) out += ',';
      first = false;
      DumpInto(e, out);
    }
    out += ']';
  } else if (IsGeneralNumber(j)) {
    out += GeneralNumberOf(j);
  } else {
    out += DumpScalar(j);
  }
}

// Compact text; bytes that are not UTF-8 (they can only come from a caller's mistake,
// since parsed text is checked) become U+FFFD instead of failing the whole output.
std::string Dump(const ordered_json& j) {
  if (!HoldsGeneralNumber(j)) return DumpScalar(j);
  std::string out;
  DumpInto(j, out);
  return out;
}

// "1.2345E-5" written out as "0.000012345": the digits and the exponent of FloatToStr, the
// point moved left by the exponent.
std::string WithoutExponent(const std::string& text) {
  const std::size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  const int exponent = std::stoi(text.substr(e + 1));
  std::string sign;
  if (!mantissa.empty() && mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

// Raises the library's own type error when the value is not of the wanted kind.
void RequireObject(const ordered_json& j) { (void)j.get_ref<const ordered_json::object_t&>(); }
void RequireArray(const ordered_json& j) { (void)j.get_ref<const ordered_json::array_t&>(); }

ordered_json ParseText(std::string_view text) { return ordered_json::parse(text.begin(), text.end()); }

bool TextAsDouble(std::string_view text, double& out) {
  const std::string trimmed = rtl::Trim(text);
  std::string_view s = trimmed;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool TextAsInt64(std::string_view text, int64_t& out) {
  const std::string trimmed = rtl::Trim(text);
  std::string_view s = trimmed;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// A member read as a number or a flag: missing, null, a number, a flag and a text that is
// blank or a number read as they always did; any other value (a text of letters, an object,
// an array) is refused naming the member, never read as 0 or false.
void ExigirNumeroOuFlag(const ordered_json* v, std::string_view name, bool flag) {
  if (!v || v->is_null() || v->is_number() || v->is_boolean() || IsGeneralNumber(*v)) return;
  std::string texto;
  if (v->is_string()) {
    texto = v->get<std::string>();
    const std::string aparado = rtl::Trim(texto);
    double d = 0;
    if (aparado.empty() || TextAsDouble(aparado, d)) return;
    if (flag && (rtl::SameText(aparado, "true") || rtl::SameText(aparado, "false"))) return;
  } else {
    texto = v->dump();
  }
  throw EOrvoException("Campo " + std::string(name) + " com conteúdo inválido: \"" + texto + "\"");
}

// A float truncated toward zero into the integer type, kept within its range.
template <class I>
I Truncated(double d) {
  if (std::isnan(d)) return 0;
  if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(d);
}

template <class I>
I Clamped(int64_t n) {
  if (n < std::numeric_limits<I>::min()) return std::numeric_limits<I>::min();
  if (n > std::numeric_limits<I>::max()) return std::numeric_limits<I>::max();
  return static_cast<I>(n);
}

template <class I>
I AsInteger(const ordered_json* v) {
  if (!v) return 0;
  switch (v->type()) {
    case ordered_json::value_t::number_integer: return Clamped<I>(v->get<int64_t>());
    case ordered_json::value_t::number_unsigned: {
      uint64_t n = v->get<uint64_t>();
      return n > static_cast<uint64_t>(std::numeric_limits<I>::max()) ? std::numeric_limits<I>::max()
                                                                       : static_cast<I>(n);
    }
    case ordered_json::value_t::number_float: return Truncated<I>(v->get<double>());
    case ordered_json::value_t::boolean: return v->get<bool>() ? 1 : 0;
    case ordered_json::value_t::string: {
      const std::string& s = v->get_ref<const std::string&>();
      int64_t n = 0;
      if (TextAsInt64(s, n)) return Clamped<I>(n);
      double d = 0;
      return TextAsDouble(s, d) ? Truncated<I>(d) : 0;
    }
    default: return 0;
  }
}

}  // namespace

// ---- TOrvoJSONValueAs ------------------------------------------------------------------

std::string JSONGeneralNumberText(double value) {
  rtl::TFormatSettings settings;
  settings.DecimalSeparator = '.';
  const std::string text = rtl::FloatToStr(value, settings);
  // FloatToStr turns to the exponent form below 0.0001; the forms keep the plain form down
  // to 0.00001.
  const double magnitude = std::fabs(value);
  if (text.find('E') != std::string::npos && magnitude >= 0.00001 && magnitude < 1) return WithoutExponent(text);
  return text;
}

std::string TOrvoJSONValueAs::String(const ordered_json* v) {
  if (!v || v->is_null()) return "";
  if (IsGeneralNumber(*v)) return GeneralNumberOf(*v);
  if (v->is_string()) return v->get<std::string>();
  return Dump(*v);
}

int32_t TOrvoJSONValueAs::Integer(const ordered_json* v) { return AsInteger<int32_t>(v); }

int64_t TOrvoJSONValueAs::Int64(const ordered_json* v) { return AsInteger<int64_t>(v); }

double TOrvoJSONValueAs::Float(const ordered_json* v) {
  if (!v) return 0;
  if (IsGeneralNumber(*v)) {
    double d = 0;
    return TextAsDouble(GeneralNumberOf(*v), d) ? d : 0;
  }
  if (v->is_number()) return v->get<double>();
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  double d = 0;
  if (v->is_string() && TextAsDouble(v->get_ref<const std::string&>(), d)) return d;
  return 0;
}

bool TOrvoJSONValueAs::Boolean(const ordered_json* v) {
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) {
    const std::string s = rtl::Trim(v->get_ref<const std::string&>());
    if (s.size() == 4 && (s[0] | 0x20) == 't' && (s[1] | 0x20) == 'r' && (s[2] | 0x20) == 'u' &&
        (s[3] | 0x20) == 'e')
      return true;
    double d = 0;
    return TextAsDouble(s, d) && d != 0;
  }
  return false;
}

int64_t TOrvoJSONValueAs::Currency(const ordered_json* v) {
  double scaled = std::nearbyint(Float(v) * 10000.0);  // the default rounding: halves to even
  return Truncated<int64_t>(scaled);
}

std::vector<std::string> TOrvoJSONValueAs::SplitResult(const ordered_json* v) {
  std::vector<std::string> out;
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  for (const auto& e : *v) out.push_back(String(&e));
  return out;
}

// ---- TOrvoJSON -------------------------------------------------------------------------

TOrvoJSON::TOrvoJSON(std::shared_ptr<ordered_json> document, std::string path, bool ownsDocument)
    : FJSON(std::move(document)), FPath(std::move(path)), FOwnerJSON(ownsDocument) {}

TOrvoJSON::~TOrvoJSON() {
  while (!FContexts.empty()) FContexts.pop_back();  // the last kept goes first
}

std::shared_ptr<ordered_json> TOrvoJSON::NewDocument(bool array) {
  return std::make_shared<ordered_json>(array ? ordered_json::array() : ordered_json::object());
}

ordered_json& TOrvoJSON::Node() const {
  if (FPath.empty()) return *FJSON;
  return (*FJSON)[ordered_json::json_pointer(FPath)];
}

std::string TOrvoJSON::ChildPath(std::string_view member) const {
  return (ordered_json::json_pointer(FPath) / std::string(member)).to_string();
}

// ---- TOrvoJSONObject -------------------------------------------------------------------

TOrvoJSONObject::TOrvoJSONObject() : TOrvoJSON(NewDocument(false), "", true) {}

TOrvoJSONObject::TOrvoJSONObject(std::shared_ptr<ordered_json> document, std::string path)
    : TOrvoJSON(document ? std::move(document) : NewDocument(false), std::move(path), !document) {}

std::unique_ptr<TOrvoJSONObject> TOrvoJSONObject::Parse(std::string_view text) {
  auto result = std::make_unique<TOrvoJSONObject>();
  if (BlankText(text)) return result;
  ordered_json parsed = ParseText(text);
  RequireObject(parsed);
  *result->FJSON = std::move(parsed);
  return result;
}

std::string TOrvoJSONObject::ToJSON() const { return Dump(Node()); }

int TOrvoJSONObject::Count() const {
  const ordered_json& n = Node();
  return n.is_object() ? static_cast<int>(n.size()) : 0;
}

const ordered_json* TOrvoJSONObject::Member(std::string_view name) const {
  const ordered_json& n = Node();
  if (!n.is_object()) return nullptr;
  auto it = n.find(name);
  return it == n.end() ? nullptr : &*it;
}

void TOrvoJSONObject::Put(std::string_view name, ordered_json&& value) {
  Node()[std::string(name)] = std::move(value);
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, bool value) {
  Put(name, value);
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, std::string_view value, bool AddEmpty) {
  if (!value.empty() || AddEmpty) Put(name, std::string(value));
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, const char* value, bool AddEmpty) {
  return AddPair(name, std::string_view(value ? value : ""), AddEmpty);
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, int32_t value, bool AddEmpty) {
  return AddPair(name, static_cast<int64_t>(value), AddEmpty);
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, int64_t value, bool AddEmpty) {
  if (value != 0 || AddEmpty) Put(name, value);
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, double value, bool AddEmpty) {
  if (value != 0 || AddEmpty) Put(name, value);
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPairGeneralNumber(std::string_view name, double value) {
  if (!std::isfinite(value)) {  // as the library writes a non-finite double
    Put(name, ordered_json(nullptr));
    return *this;
  }
  const std::string text = JSONGeneralNumberText(value);
  Put(name, ordered_json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kGeneralNumber));
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, const std::vector<std::string>& value) {
  Put(name, ordered_json(value));
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, std::unique_ptr<TOrvoJSONObject> value) {
  Put(name, ordered_json(value->Node()));
  Keep(std::move(value));
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPair(std::string_view name, std::unique_ptr<TOrvoJSONArray> value,
                                          bool AddEmpty) {
  if (value->Count() > 0 || AddEmpty) Put(name, ordered_json(value->Node()));
  Keep(std::move(value));
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPairISODateTime(std::string_view name, rtl::TDateTime value,
                                                     bool AddEmpty) {
  return AddPair(name, value > 0 ? DataHoraIsoComZ("", true, value) : std::string(), AddEmpty);
}

TOrvoJSONObject& TOrvoJSONObject::AddPairISODate(std::string_view name, rtl::TDateTime value, bool AddEmpty) {
  return AddPair(name, value > 0 ? rtl::FormatDateTime("yyyy-mm-dd", value) : std::string(), AddEmpty);
}

TOrvoJSONObject& TOrvoJSONObject::AddPairISOTime(std::string_view name, rtl::TDateTime value, bool AddEmpty) {
  return AddPair(name, value > 0 ? rtl::FormatDateTime("hh:nn:ss", value) : std::string(), AddEmpty);
}

TOrvoJSONObject& TOrvoJSONObject::AddPairJSONArray(std::string_view name, std::string_view jsonArray) {
  ordered_json parsed = ParseText(jsonArray);
  RequireArray(parsed);
  Put(name, std::move(parsed));
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::AddPairJSONObject(std::string_view name, std::string_view jsonObject) {
  ordered_json parsed = ParseText(jsonObject);
  RequireObject(parsed);
  auto it = parsed.find(name);
  Put(name, it == parsed.end() ? ordered_json() : std::move(*it));
  return *this;
}

std::string TOrvoJSONObject::GetAsString(std::string_view name) const {
  return TOrvoJSONValueAs::String(Member(name));
}
int32_t TOrvoJSONObject::GetAsInteger(std::string_view name) const {
  const ordered_json* v = Member(name);
  ExigirNumeroOuFlag(v, name, false);
  return TOrvoJSONValueAs::Integer(v);
}
int64_t TOrvoJSONObject::GetAsInt64(std::string_view name) const {
  const ordered_json* v = Member(name);
  ExigirNumeroOuFlag(v, name, false);
  return TOrvoJSONValueAs::Int64(v);
}
double TOrvoJSONObject::GetAsFloat(std::string_view name) const {
  const ordered_json* v = Member(name);
  ExigirNumeroOuFlag(v, name, false);
  return TOrvoJSONValueAs::Float(v);
}
bool TOrvoJSONObject::GetAsBoolean(std::string_view name) const {
  const ordered_json* v = Member(name);
  ExigirNumeroOuFlag(v, name, true);
  return TOrvoJSONValueAs::Boolean(v);
}
int64_t TOrvoJSONObject::GetAsCurrency(std::string_view name) const {
  const ordered_json* v = Member(name);
  ExigirNumeroOuFlag(v, name, false);
  return TOrvoJSONValueAs::Currency(v);
}
std::vector<std::string> TOrvoJSONObject::GetAsSplitResult(std::string_view name) const {
  return TOrvoJSONValueAs::SplitResult(Member(name));
}

rtl::TDateTime TOrvoJSONObject::GetAsISODateTime(std::string_view name) const {
  std::string text = GetAsString(name);
  return text.empty() ? 0 : IsoParaDataHora(text);
}

rtl::TDateTime TOrvoJSONObject::GetAsISODate(std::string_view name) const {
  std::string text = GetAsString(name);
  return text.empty() ? 0 : TextoLivreParaData(text, "yyyy-MM-dd");
}

rtl::TDateTime TOrvoJSONObject::GetAsDateTimeBr(std::string_view name) const {
  std::string text = GetAsString(name);
  return text.empty() ? 0 : TextoLivreParaData(text, "DD-MM-YYYY");
}

rtl::TDateTime TOrvoJSONObject::GetAsISOTime(std::string_view name) const {
  std::string text = GetAsString(name);
  return text.empty() ? 0 : TextoParaDataHora(text.substr(0, 8), "hh:mm:ss");
}

std::string TOrvoJSONObject::GetItemAsJSONValue(int index) const {
  const ordered_json& n = Node();
  if (!n.is_object() || index < 0 || index >= static_cast<int>(n.size())) return "";
  auto it = n.begin();
  std::advance(it, index);
  return TOrvoJSONValueAs::String(&*it);
}

TOrvoJSONObject* TOrvoJSONObject::GetAsJSONObject(std::string_view name) {
  const ordered_json* m = Member(name);
  if (!m || m->is_null()) return nullptr;
  RequireObject(*m);
  return Keep(std::make_unique<TOrvoJSONObject>(FJSON, ChildPath(name)));
}

TOrvoJSONArray* TOrvoJSONObject::GetAsJSONArray(std::string_view name) {
  const ordered_json* m = Member(name);
  if (!m || m->is_null())
    Put(name, ordered_json::array());
  else
    RequireArray(*m);
  return Keep(std::make_unique<TOrvoJSONArray>(FJSON, ChildPath(name)));
}

bool TOrvoJSONObject::ValueExists(std::string_view name) const {
  const ordered_json* m = Member(name);
  return m && !m->is_null();
}
bool TOrvoJSONObject::IsJSONArray(std::string_view name) const {
  const ordered_json* m = Member(name);
  return m && m->is_array();
}
bool TOrvoJSONObject::IsJSONObject(std::string_view name) const {
  const ordered_json* m = Member(name);
  return m && m->is_object();
}

TOrvoJSONObject& TOrvoJSONObject::Value(std::string_view name, bool& value) {
  value = GetAsBoolean(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::Value(std::string_view name, double& value) {
  value = GetAsFloat(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::Value(std::string_view name, int32_t& value) {
  value = GetAsInteger(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::Value(std::string_view name, int64_t& value) {
  value = GetAsInt64(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::Value(std::string_view name, std::string& value) {
  value = GetAsString(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::Value(std::string_view name, std::vector<std::string>& value) {
  value = GetAsSplitResult(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::ValueCurrency(std::string_view name, int64_t& value) {
  value = GetAsCurrency(name);
  return *this;
}

TOrvoJSONObject& TOrvoJSONObject::ValueISODate(std::string_view name, rtl::TDateTime& value) {
  value = GetAsISODate(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::ValueISODateTime(std::string_view name, rtl::TDateTime& value) {
  value = GetAsISODateTime(name);
  return *this;
}
TOrvoJSONObject& TOrvoJSONObject::ValueISOTime(std::string_view name, rtl::TDateTime& value) {
  value = GetAsISOTime(name);
  return *this;
}

// ---- TOrvoJSONArray --------------------------------------------------------------------

TOrvoJSONArray::TOrvoJSONArray() : TOrvoJSON(NewDocument(true), "", true) {}

TOrvoJSONArray::TOrvoJSONArray(std::shared_ptr<ordered_json> document, std::string path)
    : TOrvoJSON(document ? std::move(document) : NewDocument(true), std::move(path), !document) {}

std::unique_ptr<TOrvoJSONArray> TOrvoJSONArray::Parse(std::string_view text) {
  ordered_json parsed = ParseText(text);
  RequireArray(parsed);
  auto result = std::make_unique<TOrvoJSONArray>();
  *result->FJSON = std::move(parsed);
  return result;
}

std::string TOrvoJSONArray::ToJSON() const { return Dump(Node()); }

int TOrvoJSONArray::Count() const {
  const ordered_json& n = Node();
  return n.is_array() ? static_cast<int>(n.size()) : 0;
}

void TOrvoJSONArray::Clear() { Node() = ordered_json::array(); }

TOrvoJSONArray& TOrvoJSONArray::AddElement(std::string_view value) {
  Node().push_back(std::string(value));
  return *this;
}

TOrvoJSONArray& TOrvoJSONArray::AddElement(int32_t value) {
  Node().push_back(value);
  return *this;
}

TOrvoJSONArray& TOrvoJSONArray::AddElementJSONString(std::string_view jsonObject) {
  ordered_json parsed = BlankText(jsonObject) ? ordered_json::object() : ParseText(jsonObject);
  RequireObject(parsed);
  Node().push_back(std::move(parsed));
  return *this;
}

TOrvoJSONArray& TOrvoJSONArray::AddElementJSON(std::unique_ptr<TOrvoJSONObject> value) {
  Node().push_back(value->Node());
  Keep(std::move(value));
  return *this;
}

std::string TOrvoJSONArray::Items(int index) const {
  return TOrvoJSONValueAs::String(&Node().at(static_cast<size_t>(index)));
}

TOrvoJSONObject* TOrvoJSONArray::GetItemAsJSONObject(int index) {
  const ordered_json& e = Node().at(static_cast<size_t>(index));
  RequireObject(e);
  auto copy = std::make_unique<TOrvoJSONObject>();
  *copy->FJSON = e;
  return Keep(std::move(copy));
}

TOrvoJSONArray* TOrvoJSONArray::GetItemAsJSONArray(int index) {
  const ordered_json& e = Node().at(static_cast<size_t>(index));
  RequireArray(e);
  auto copy = std::make_unique<TOrvoJSONArray>();
  *copy->FJSON = e;
  return Keep(std::move(copy));
}

}  // namespace orvo::foundation
