#include "platform/rtl/ini_form_lookup.h"

#include "platform/rtl/string_list.h"

namespace orvo::rtl {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A digest of a section's name without its number, ASCII letters folded; kNoFamily for a
// name with other letters, which is always looked for. Two names of one family always give
// one digest; a digest two families share only costs a look-up.
constexpr uint64_t kNoFamily = 0;

uint64_t Family(std::string_view section) {
  size_t end = section.size();
  while (end > 0 && section[end - 1] >= '0' && section[end - 1] <= '9') --end;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(section[i]);
    if (c >= 0x80) return kNoFamily;
    hash = (hash ^ static_cast<unsigned char>(AsciiLower(static_cast<char>(c)))) * 1099511628211ull;
  }
  return hash == kNoFamily ? 1 : hash;
}

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

IniFormLookup::IniFormLookup(const TMemIniFile& ini) : ini_(ini) {
  TStringList sections;
  ini_.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) families_.insert(Family(sections[i]));
}

bool IniFormLookup::FamilyPresent(std::string_view section) const {
  const uint64_t family = Family(section);
  return family == kNoFamily || families_.count(family) != 0;
}

void IniFormLookup::Select(std::string_view section) const {
  if (selected_ && section_ == section) return;
  keys_.clear();
  if (FamilyPresent(section))
    ini_.FindSectionKeys(section).ForEachKey(
        [this](std::string_view name, const std::string& value) { keys_.push_back({name, &value}); });
  section_.assign(section);
  selected_ = true;
}

const std::string* IniFormLookup::Find(std::string_view section, Names names) const {
  Select(section);
  for (const std::string_view name : names)
    for (const Key& key : keys_)
      if (SameAsciiName(key.name, name)) return key.value;
  return nullptr;
}

bool IniFormLookup::SectionExists(std::string_view section) const {
  return FamilyPresent(section) && ini_.SectionExists(section);
}

}  // namespace orvo::rtl
