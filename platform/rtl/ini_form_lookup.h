// platform/rtl/ini_form_lookup.h — look-ups of a document's INI form, section by section.
//
// A form reader asks for dozens of keys in one section before it moves on, most of them
// absent (older names, groups a sale does not fill), and for hundreds of numbered sections a
// form could hold but a sale's form mostly lacks (a product's medicines, weapons, fuel, import
// declarations...). This look-up serves both cases fast: the keys of the section last asked
// for are listed once with a mark of their length and end letters, so a name no key of the
// section can equal is passed over without comparing texts; a missing section costs one
// look-up in the INI file's index of names.
//
// The reader's names are ASCII: a name of the form equals one when it has the same bytes but
// for the case of ASCII letters (a name with other letters equals none of them, as under the
// INI file's own rule). Of two lines of one name, the first counts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/ini_files.h"

namespace orvo::rtl {

class IniFormLookup {
 public:
  using Names = std::initializer_list<std::string_view>;

  // The form must outlive the look-up and stay unchanged while it is used.
  explicit IniFormLookup(const TMemIniFile& ini);

  // The keys of one section, listed once: for a reader that asks one section for many keys
  // (no look-up of the section per key). Valid while the form is.
  class SectionKeys {
   public:
    // The value of the first of the names whose line the section has, or nullptr.
    const std::string* Find(Names names) const;
    // The section's name as it was asked for (empty for keys not listed by Keys).
    const std::string& Section() const { return section_; }

   private:
    friend class IniFormLookup;
    struct Key {
      std::string_view name;
      const std::string* value;
      uint32_t mark;  // one of 64, from the name's length and end letters
    };
    void List(TMemIniFile::TSectionKeys keys);
    void Add(const Key& key);

    static constexpr size_t kInPlace = 16;  // most sections have fewer keys
    Key in_place_[kInPlace];
    size_t count_ = 0;
    std::vector<Key> more_;
    uint64_t marks_ = 0;  // the marks of the keys, one bit each
    std::string section_;
  };
  SectionKeys Keys(std::string_view section) const;

  // The value of the first of the names whose line the section has, or nullptr.
  const std::string* Find(std::string_view section, Names names) const;
  // The section is in the form with at least one line (TMemIniFile::SectionExists).
  bool SectionExists(std::string_view section) const;

  const TMemIniFile& Ini() const { return ini_; }

 private:
  const TMemIniFile& ini_;
  // The section last asked for by name, and its keys.
  mutable std::string section_;
  mutable SectionKeys keys_;
  mutable bool selected_ = false;
};

}  // namespace orvo::rtl
