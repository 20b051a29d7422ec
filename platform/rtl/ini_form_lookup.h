// platform/rtl/ini_form_lookup.h — look-ups of a document's INI form, section by section.
//
// A form reader asks for dozens of keys in one section before it moves on, and for hundreds of
// numbered sections a form could hold but a sale's form mostly lacks (a product's medicines,
// weapons, fuel, import declarations...). This look-up serves both cases fast: the keys of the
// section last asked for are listed once, and a section whose family (its name without the
// trailing number: "ICMS" of "ICMS001") the form does not have is not looked for at all.
//
// The reader's names are ASCII: a name of the form equals one when it has the same bytes but
// for the case of ASCII letters (a name with other letters equals none of them, as under the
// INI file's own rule). Of two lines of one name, the first counts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/rtl/ini_files.h"

namespace orvo::rtl {

class IniFormLookup {
 public:
  using Names = std::initializer_list<std::string_view>;

  // The form must outlive the look-up and stay unchanged while it is used.
  explicit IniFormLookup(const TMemIniFile& ini);

  // The value of the first of the names whose line the section has, or nullptr.
  const std::string* Find(std::string_view section, Names names) const;
  // The section is in the form with at least one line (TMemIniFile::SectionExists).
  bool SectionExists(std::string_view section) const;

  const TMemIniFile& Ini() const { return ini_; }

 private:
  bool FamilyPresent(std::string_view section) const;
  void Select(std::string_view section) const;

  const TMemIniFile& ini_;
  std::unordered_set<uint64_t> families_;  // digests of the form's section families
  struct Key {
    std::string_view name;
    const std::string* value;
  };
  mutable std::string section_;
  mutable std::vector<Key> keys_;
  mutable bool selected_ = false;
};

}  // namespace orvo::rtl
