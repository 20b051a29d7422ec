#include "platform/rtl/ini_form_lookup.h"

namespace orvo::rtl {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// One of 64 marks of a name, from its length and its first and last bytes with the case bit
// set (so a name and its other-case spellings share a mark). Names SameAsciiName calls equal
// always share one; names of one mark still have to be compared.
inline uint32_t Mark(std::string_view name) {
  if (name.empty()) return 0;
  const uint32_t first = static_cast<unsigned char>(name.front()) | 0x20u;
  const uint32_t last = static_cast<unsigned char>(name.back()) | 0x20u;
  return (static_cast<uint32_t>(name.size()) * 7u + first * 3u + last) & 63u;
}

}  // namespace

IniFormLookup::IniFormLookup(const TMemIniFile& ini) : ini_(ini) {}

void IniFormLookup::SectionKeys::Add(const Key& key) {
  if (count_ < kInPlace)
    in_place_[count_] = key;
  else
    more_.push_back(key);
  ++count_;
  marks_ |= uint64_t{1} << key.mark;
}

void IniFormLookup::SectionKeys::List(TMemIniFile::TSectionKeys keys) {
  count_ = 0;
  more_.clear();
  marks_ = 0;
  keys.ForEachKey([this](std::string_view name, const std::string& value) { Add({name, &value, Mark(name)}); });
}

const std::string* IniFormLookup::SectionKeys::Find(Names names) const {
  const size_t in_place = count_ < kInPlace ? count_ : kInPlace;
  for (const std::string_view name : names) {
    const uint32_t mark = Mark(name);
    if ((marks_ & (uint64_t{1} << mark)) == 0) continue;
    for (size_t i = 0; i < in_place; ++i)
      if (in_place_[i].mark == mark && SameAsciiName(in_place_[i].name, name)) return in_place_[i].value;
    for (const Key& key : more_)
      if (key.mark == mark && SameAsciiName(key.name, name)) return key.value;
  }
  return nullptr;
}

IniFormLookup::SectionKeys IniFormLookup::Keys(std::string_view section) const {
  SectionKeys keys;
  keys.List(ini_.FindSectionKeys(section));
  keys.section_.assign(section);
  return keys;
}

const std::string* IniFormLookup::Find(std::string_view section, Names names) const {
  if (!selected_ || section_ != section) {
    keys_.List(ini_.FindSectionKeys(section));
    section_.assign(section);
    selected_ = true;
  }
  return keys_.Find(names);
}

bool IniFormLookup::SectionExists(std::string_view section) const { return ini_.SectionExists(section); }

}  // namespace orvo::rtl
