// foundation/json.h — JSON objects and arrays for the JSON forms of the documents and the
// REST services: typed adders that leave out empty values, readers that never fail on a
// missing member, and one ownership rule for nested wrappers.
//
// Ownership:
// - A wrapper made by a constructor without a document, or by Parse, owns its document.
// - GetAsJSONObject / GetAsJSONArray hand out a live view on a member: the view belongs
//   to the wrapper that handed it out (never free it) and keeps working when that
//   wrapper's document grows, because it holds the document and the member's path.
// - GetItemAsJSONObject / GetItemAsJSONArray of an array hand out a wrapper of a copy of
//   the element, also kept by the array: changing it does not change the array.
// - A wrapper given to AddPair or AddElementJSON is taken over: its content is copied into
//   the receiver and the receiver keeps the wrapper alive; later changes to it do not
//   reach the receiver.
// Destroying a wrapper destroys the wrappers it keeps, the last kept first.
//
// Errors of the JSON library (nlohmann::json::exception) come out as they are: invalid
// JSON text, a member of another kind where an object or array is asked for, an index
// outside an array.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/date_time.h"

namespace orvo::foundation {

class TOrvoJSONArray;
class TOrvoJSONObject;

// The general form of a number written by AddPairGeneralNumber.
std::string JSONGeneralNumberText(double value);

// Reads one JSON value as a given type; a missing value (nullptr) or null reads as the
// empty value of the type ("", 0, false). Conversions between kinds: numbers and booleans
// as text are written as the library writes them; a text is read as a number when it
// holds one (0 otherwise); a float read as an integer is truncated (and kept within the
// integer's range); a boolean reads as 1 or 0; "true" (any case) or a non-zero number
// reads as true.
struct TOrvoJSONValueAs {
  static std::string String(const nlohmann::ordered_json* v);
  static int32_t Integer(const nlohmann::ordered_json* v);
  static int64_t Int64(const nlohmann::ordered_json* v);
  static double Float(const nlohmann::ordered_json* v);
  static bool Boolean(const nlohmann::ordered_json* v);
  // The float times 10,000 rounded to the nearest integer, halves to even: an amount
  // with four decimals held as a scaled integer.
  static int64_t Currency(const nlohmann::ordered_json* v);
  // The elements of an array as texts; empty for a missing, null or non-array value.
  static std::vector<std::string> SplitResult(const nlohmann::ordered_json* v);
};

// The common base: the document (shared by a wrapper and its views), the path of this
// wrapper's value inside it, and the wrappers this one keeps alive.
class TOrvoJSON {
 public:
  virtual ~TOrvoJSON();
  TOrvoJSON(const TOrvoJSON&) = delete;
  TOrvoJSON& operator=(const TOrvoJSON&) = delete;

  // The compact JSON text (no line breaks or indentation).
  virtual std::string ToJSON() const = 0;

 protected:
  // A wrapper of `document` (a new document holding `empty` when none is given) at the
  // JSON pointer `path`.
  TOrvoJSON(std::shared_ptr<nlohmann::ordered_json> document, std::string path, bool ownsDocument);
  static std::shared_ptr<nlohmann::ordered_json> NewDocument(bool array);

  nlohmann::ordered_json& Node() const;
  std::string ChildPath(std::string_view member) const;
  template <class W>
  W* Keep(std::unique_ptr<W> wrapper) {
    W* raw = wrapper.get();
    FContexts.push_back(std::move(wrapper));
    return raw;
  }

  std::shared_ptr<nlohmann::ordered_json> FJSON;
  std::string FPath;
  std::vector<std::unique_ptr<TOrvoJSON>> FContexts;
  bool FOwnerJSON;

  friend class TOrvoJSONObject;
  friend class TOrvoJSONArray;
};

class TOrvoJSONObject : public TOrvoJSON {
 public:
  // An empty object that owns its document.
  TOrvoJSONObject();
  // A view on the object at `path` (a JSON pointer; empty for the whole document) of a
  // document the caller holds; it does not own it.
  explicit TOrvoJSONObject(std::shared_ptr<nlohmann::ordered_json> document, std::string path = "");

  // A new owning wrapper of the parsed object; a text of blanks only gives an empty
  // object; an array or invalid JSON raises the library's error.
  static std::unique_ptr<TOrvoJSONObject> Parse(std::string_view text);

  std::string ToJSON() const override;
  int Count() const;

  // Adders: each returns the object itself; writing a member that exists replaces it.
  // Empty values (empty text, 0) are left out unless `AddEmpty` is set.
  TOrvoJSONObject& AddPair(std::string_view name, bool value);
  TOrvoJSONObject& AddPair(std::string_view name, std::string_view value, bool AddEmpty = false);
  TOrvoJSONObject& AddPair(std::string_view name, const char* value, bool AddEmpty = false);
  TOrvoJSONObject& AddPair(std::string_view name, int32_t value, bool AddEmpty = false);
  TOrvoJSONObject& AddPair(std::string_view name, int64_t value, bool AddEmpty = false);
  TOrvoJSONObject& AddPair(std::string_view name, double value, bool AddEmpty = false);
  // A number in the general form of the document forms, always written: at most 15
  // significant digits, "." as separator, no trailing zeros, no point for an integral value
  // (10.5, 3, -2.25, 0.00005), the exponent form below 0.00001 or beyond 15 integer digits
  // (1E-6, 1E20). The double adder above writes what the JSON library writes (3.0, 1e-06).
  TOrvoJSONObject& AddPairGeneralNumber(std::string_view name, double value);
  // Always written, as an array of strings.
  TOrvoJSONObject& AddPair(std::string_view name, const std::vector<std::string>& value);
  // Always written; the wrapper is taken over.
  TOrvoJSONObject& AddPair(std::string_view name, std::unique_ptr<TOrvoJSONObject> value);
  // Written when the array has elements, or with `AddEmpty`; taken over in both cases.
  TOrvoJSONObject& AddPair(std::string_view name, std::unique_ptr<TOrvoJSONArray> value,
                           bool AddEmpty = false);
  // Date-times as texts, written as the text adder writes (a value of 0 or below is the
  // empty text): "yyyy-mm-ddThh:nn:ss.zzzZ" (the time as it stands, not converted to
  // UTC), "yyyy-mm-dd", "hh:nn:ss".
  TOrvoJSONObject& AddPairISODateTime(std::string_view name, rtl::TDateTime value, bool AddEmpty = false);
  TOrvoJSONObject& AddPairISODate(std::string_view name, rtl::TDateTime value, bool AddEmpty = false);
  TOrvoJSONObject& AddPairISOTime(std::string_view name, rtl::TDateTime value, bool AddEmpty = false);
  // The text parsed as an array and stored under the name.
  TOrvoJSONObject& AddPairJSONArray(std::string_view name, std::string_view jsonArray);
  // The text parsed as an object; its member of the same name is stored under the name
  // (null when the text lacks it).
  TOrvoJSONObject& AddPairJSONObject(std::string_view name, std::string_view jsonObject);

  // Readers: a missing or null member reads as "", 0 or false, and so does a blank text for
  // the number and flag readers. Those raise EOrvoException naming the member for any other
  // value that is no number ("abc", "10,5", an object, an array) or, for the flag, no number
  // nor "true"/"false": a reply's amount or code never reads as 0 in silence.
  std::string GetAsString(std::string_view name) const;
  int32_t GetAsInteger(std::string_view name) const;
  int64_t GetAsInt64(std::string_view name) const;
  double GetAsFloat(std::string_view name) const;
  bool GetAsBoolean(std::string_view name) const;
  // The amount with four decimals, as an integer scaled by 10,000.
  int64_t GetAsCurrency(std::string_view name) const;
  std::vector<std::string> GetAsSplitResult(std::string_view name) const;
  // Date-times read from texts; 0 for an empty text. ISO date-time (a text that is not one
  // raises rtl::EConvertError), "yyyy-mm-dd" and "dd-mm-yyyy" through the free date reader,
  // and the first 8 characters as "hh:nn:ss".
  rtl::TDateTime GetAsISODateTime(std::string_view name) const;
  rtl::TDateTime GetAsISODate(std::string_view name) const;
  rtl::TDateTime GetAsDateTimeBr(std::string_view name) const;
  rtl::TDateTime GetAsISOTime(std::string_view name) const;
  // The value of the member at a position (0-based) as text; "" past the last member.
  std::string GetItemAsJSONValue(int index) const;

  // A view on the member (kept by this object); nullptr for a missing or null member; a
  // member that is not an object raises the library's error.
  TOrvoJSONObject* GetAsJSONObject(std::string_view name);
  // A view on the member (kept by this object); a missing or null member is first created
  // as an empty array; a member of another kind raises the library's error.
  TOrvoJSONArray* GetAsJSONArray(std::string_view name);

  bool ValueExists(std::string_view name) const;
  bool IsJSONArray(std::string_view name) const;
  bool IsJSONObject(std::string_view name) const;

  // The reader of the variable's type into the variable; return the object for chaining.
  TOrvoJSONObject& Value(std::string_view name, bool& value);
  TOrvoJSONObject& Value(std::string_view name, double& value);
  TOrvoJSONObject& Value(std::string_view name, int32_t& value);
  TOrvoJSONObject& Value(std::string_view name, int64_t& value);
  TOrvoJSONObject& Value(std::string_view name, std::string& value);
  TOrvoJSONObject& Value(std::string_view name, std::vector<std::string>& value);
  TOrvoJSONObject& ValueCurrency(std::string_view name, int64_t& value);
  TOrvoJSONObject& ValueISODate(std::string_view name, rtl::TDateTime& value);
  TOrvoJSONObject& ValueISODateTime(std::string_view name, rtl::TDateTime& value);
  TOrvoJSONObject& ValueISOTime(std::string_view name, rtl::TDateTime& value);

 private:
  const nlohmann::ordered_json* Member(std::string_view name) const;
  void Put(std::string_view name, nlohmann::ordered_json&& value);
};

class TOrvoJSONArray : public TOrvoJSON {
 public:
  // An empty array that owns its document.
  TOrvoJSONArray();
  // A view on the array at `path` of a document the caller holds; with no document, an
  // empty array that owns its document.
  explicit TOrvoJSONArray(std::shared_ptr<nlohmann::ordered_json> document, std::string path = "");

  // A new owning wrapper of the parsed array; any other text raises the library's error.
  static std::unique_ptr<TOrvoJSONArray> Parse(std::string_view text);

  std::string ToJSON() const override;
  int Count() const;
  void Clear();

  TOrvoJSONArray& AddElement(std::string_view value);
  TOrvoJSONArray& AddElement(int32_t value);
  // The text parsed as an object (blanks only give an empty object) and appended.
  TOrvoJSONArray& AddElementJSONString(std::string_view jsonObject);
  // A copy of the object appended; the wrapper is taken over.
  TOrvoJSONArray& AddElementJSON(std::unique_ptr<TOrvoJSONObject> value);

  // The element as text ("" for null); an index outside the array raises the library's error.
  std::string Items(int index) const;
  // A wrapper of a copy of the element, kept by this array; an index outside the array or
  // an element of another kind raises the library's error.
  TOrvoJSONObject* GetItemAsJSONObject(int index);
  TOrvoJSONArray* GetItemAsJSONArray(int index);
};

}  // namespace orvo::foundation
