#include "platform/rtl/ini_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::rtl {
namespace {

unsigned char AsciiLowerCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// "name=value", made in one allocation.
std::string KeyLine(std::string_view name, std::string_view value) {
  std::string line;
  line.reserve(name.size() + 1 + value.size());
  line.append(name).append(1, '=').append(value);
  return line;
}

// Two names equal without regard to case, as CompareStringsLatin1 compares them. ASCII
// letters, nearly all of every name, are compared here byte by byte; from the first
// non-ASCII byte on, CompareStringsLatin1 compares the rest.
inline bool SameName(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x | y) >= 0x80) return CompareStringsLatin1(a.substr(i), b.substr(i), false) == 0;
    if (x != y && AsciiLowerCase(x) != AsciiLowerCase(y)) return false;
  }
  return a.size() == b.size();
}

// A number as people write it with the decimal separator of the settings: optional blanks,
// sign, digits with at most one decimal separator, an optional exponent ("E-3"). No
// thousands separators.
bool ParseFloat(std::string_view s, char decimal_separator, double& out) {
  s = TrimView(s);
  std::string plain;  // the same number in the form from_chars reads
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') plain += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      plain += s[i];
      digits = true;
    } else if (s[i] == decimal_separator && !point) {
      plain += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) plain += s[i++];
    size_t exponent_start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain += s[i++];
    if (i == exponent_start) return false;
  }
  if (i != s.size()) return false;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), out);
  return ec == std::errc() && end == plain.data() + plain.size() && std::isfinite(out);
}

// A number in the shortest form with up to 15 significant digits: fixed notation for
// magnitudes from 0.0001 up to 15 integer digits, else "1,5E-7" / "1E15".
std::string FloatToText(double value, char decimal_separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string text = buffer;  // d.dddddddddddddde±xx
  size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::stoi(text.substr(e + 1)) + 1;  // value = 0.digits × 10^exponent
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent > 15 || exponent < -3) {
    out += digits[0];
    if (digits.size() > 1) out += decimal_separator + digits.substr(1);
    out += 'E' + std::to_string(exponent - 1);
  } else if (exponent <= 0) {
    out += '0';
    out += decimal_separator;
    out += std::string(static_cast<size_t>(-exponent), '0') + digits;
  } else {
    auto whole = static_cast<size_t>(exponent);
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out += decimal_separator;
      out += digits.substr(whole);
    }
  }
  return out;
}

// Calls `each(line)` for every line of the text, split as TStringList::SetText splits
// them: at CR LF, LF or CR.
template <class Each>
void ForEachLineOf(std::string_view text, Each each) {
  size_t p = 0;
  while (p < text.size()) {
    size_t start = p;
    while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
    each(text.substr(start, p - start));
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
}

}  // namespace

TMemIniFile::TMemIniFile(std::string file_name, TTextEncoding encoding)
    : Encoding(encoding), FFileName(std::move(file_name)) {
  std::error_code ec;
  if (FFileName.empty() || !std::filesystem::exists(FFileName, ec)) return;
  const std::string bytes = LoadFileBytes(FFileName);
  TTextEncoding found = encoding;
  const std::string text = DecodeTextFile(bytes, found);
  // Plain ASCII fits any coding: the one asked for stays.
  bool ascii = std::all_of(bytes.begin(), bytes.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) Encoding = found;
  LoadText(text);
}

// The hash of the name with its letters folded as SameName folds them, so that two names
// SameName calls equal always hash alike.
size_t TMemIniFile::NameHash::operator()(std::string_view name) const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded code points
  for (size_t pos = 0; pos < name.size();) {
    auto byte = static_cast<unsigned char>(name[pos]);
    char32_t c;
    if (byte < 0x80) {
      c = byte | 0x20;  // folds every letter with its other case (and a few signs together)
      ++pos;
    } else {
      c = LowerCodePoint(NextCodePoint(name, pos));
    }
    hash = (hash ^ c) * 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool TMemIniFile::NameEqual::operator()(std::string_view a, std::string_view b) const {
  return SameName(a, b);
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view section) {
  auto found = FSectionIndex.find(section);
  return found == FSectionIndex.end() ? nullptr : &FSections[found->second];
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view section) const {
  auto found = FSectionIndex.find(section);
  return found == FSectionIndex.end() ? nullptr : &FSections[found->second];
}

// A new section goes at the end; the index keeps the first section of a name.
void TMemIniFile::AddSection(std::string name) {
  FSections.push_back(Section{std::move(name), {}});
  FSectionIndex.try_emplace(FSections.back().name, FSections.size() - 1);
}

void TMemIniFile::RebuildIndex() {
  FSectionIndex.clear();
  for (size_t i = 0; i < FSections.size(); ++i) FSectionIndex.try_emplace(FSections[i].name, i);
}

const TMemIniFile::Line* TMemIniFile::FindKey(std::string_view section, std::string_view ident) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  for (const auto& line : s->lines)
    if (line.kind == Line::Key && SameName(line.name, ident)) return &line;
  return nullptr;
}

bool TMemIniFile::SectionExists(std::string_view section) const {
  const Section* s = FindSection(section);
  return s != nullptr && std::any_of(s->lines.begin(), s->lines.end(),
                                     [](const Line& line) { return line.kind != Line::Comment; });
}

const std::string* TMemIniFile::FindValue(std::string_view section, std::string_view ident) const {
  const Line* line = FindKey(section, ident);
  return line != nullptr ? &line->value : nullptr;
}

TMemIniFile::TSectionKeys TMemIniFile::FindSectionKeys(std::string_view section) const {
  TSectionKeys keys;
  keys.FSection = FindSection(section);
  return keys;
}

const std::string* TMemIniFile::TSectionKeys::FindValue(std::string_view ident) const {
  if (FSection == nullptr) return nullptr;
  for (const auto& line : FSection->lines)
    if (line.kind == Line::Key && SameName(line.name, ident)) return &line.value;
  return nullptr;
}

bool TMemIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return FindKey(section, ident) != nullptr;
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view ident,
                                    std::string_view default_value) const {
  const Line* line = FindKey(section, ident);
  return std::string(line != nullptr ? line->value : default_value);
}

void TMemIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  Section* s = FindSection(section);
  if (s == nullptr) {
    AddSection(std::string(section));
    s = &FSections.back();
  }
  auto line = std::find_if(s->lines.begin(), s->lines.end(), [&](const Line& each) {
    return each.kind == Line::Key && SameName(each.name, ident);
  });
  if (line == s->lines.end()) {
    s->lines.push_back(Line{Line::Key, std::string(ident), std::string(value)});
  } else if (line->name == ident && line->value == value) {
    return;  // nothing changes, so nothing is written
  } else {
    line->name = ident;
    line->value = value;
  }
  Changed();
}

int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                 int32_t default_value) const {
  const Line* line = FindKey(section, ident);
  int32_t value = 0;
  return line != nullptr && TryStrToInt(line->value, value) ? value : default_value;
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

int64_t TMemIniFile::ReadInt64(std::string_view section, std::string_view ident,
                               int64_t default_value) const {
  const Line* line = FindKey(section, ident);
  int64_t value = 0;
  return line != nullptr && TryStrToInt64(line->value, value) ? value : default_value;
}

bool TMemIniFile::ReadBool(std::string_view section, std::string_view ident, bool default_value) const {
  return ReadInteger(section, ident, default_value ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TMemIniFile::ReadFloat(std::string_view section, std::string_view ident,
                              double default_value) const {
  const Line* line = FindKey(section, ident);
  double value = 0;
  if (line == nullptr || !ParseFloat(line->value, FormatSettings().DecimalSeparator, value))
    return default_value;
  return value;
}

void TMemIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
  WriteString(section, ident, FloatToText(value, FormatSettings().DecimalSeparator));
}

void TMemIniFile::ReadSection(std::string_view section, TStringList& strings) const {
  strings.Clear();
  if (const Section* s = FindSection(section))
    for (const auto& line : s->lines)
      if (line.kind == Line::Key) strings.Add(line.name);
}

void TMemIniFile::ReadSections(TStringList& strings) const {
  strings.Clear();
  for (const auto& s : FSections) strings.Add(s.name);
}

void TMemIniFile::ReadSectionValues(std::string_view section, TStringList& strings) const {
  strings.Clear();
  if (const Section* s = FindSection(section)) {
    for (const auto& line : s->lines) {
      if (line.kind == Line::Key)
        strings.Add(line.name + "=" + line.value);
      else if (line.kind == Line::Text)
        strings.Add(line.name);
    }
  }
}

void TMemIniFile::EraseSection(std::string_view section) {
  size_t before = FSections.size();
  std::erase_if(FSections, [&](const Section& s) { return SameName(s.name, section); });
  if (FSections.size() == before) return;
  RebuildIndex();  // the sections after the erased ones moved
  Changed();
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  Section* s = FindSection(section);
  if (s == nullptr) return;
  size_t erased = std::erase_if(s->lines, [&](const Line& line) {
    return line.kind == Line::Key && SameName(line.name, ident);
  });
  if (erased > 0) Changed();
}

void TMemIniFile::Clear() {
  FLeadingComments.clear();
  FSections.clear();
  FSectionIndex.clear();
  Changed();
}

void TMemIniFile::GetStrings(TStringList& list) const {
  for (const auto& comment : FLeadingComments) list.Add(comment);
  for (const auto& s : FSections) {
    list.Add("[" + s.name + "]");
    for (const auto& line : s.lines)
      list.Add(line.kind == Line::Key ? KeyLine(line.name, line.value) : line.name);
    list.Add(std::string());
  }
}

void TMemIniFile::SetStrings(const TStringList& list) {
  BeginLoad();
  Section* current = nullptr;
  for (const auto& line : list) LoadLine(line, current);
  Changed();
}

void TMemIniFile::SetText(std::string_view text) {
  LoadText(text);
  Changed();
}

// Reads the lines where they stand in the text: only the names, values and comments kept
// are copied.
void TMemIniFile::LoadText(std::string_view text) {
  BeginLoad();
  // Room for the sections at once: one per line that starts with "[" (a hint only).
  size_t sections = !text.empty() && text.front() == '[' ? 1 : 0;
  for (size_t p = text.find('['); p != std::string_view::npos; p = text.find('[', p + 1))
    if (p > 0 && (text[p - 1] == '\n' || text[p - 1] == '\r')) ++sections;
  FSections.reserve(sections);
  FSectionIndex.reserve(sections);
  Section* current = nullptr;
  ForEachLineOf(text, [&](std::string_view line) {
    Section* before = current;
    LoadLine(line, current);
    if (current != before) {
      // Room for the new section's lines at once: the line breaks up to the next line that
      // starts with "[" (a hint only), so a section's lines are not moved as it grows.
      const size_t from = static_cast<size_t>(line.data() + line.size() - text.data());
      size_t next = text.find("\n[", from);
      if (next == std::string_view::npos) next = text.size();
      const auto breaks = std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                     text.begin() + static_cast<std::ptrdiff_t>(next), '\n');
      current->lines.reserve(static_cast<size_t>(breaks));
    }
  });
}

void TMemIniFile::BeginLoad() {
  FLeadingComments.clear();
  FSections.clear();
  FSectionIndex.clear();
}

// One line of INI text, read into the section being loaded (`current`, none before the
// first section line).
void TMemIniFile::LoadLine(std::string_view raw, Section*& current) {
  std::string_view s = TrimView(raw);
  if (s.empty()) return;
  if (s.front() == ';') {
    if (current != nullptr)
      current->lines.push_back(Line{Line::Comment, std::string(s), {}});
    else
      FLeadingComments.emplace_back(s);
  } else if (s.front() == '[' && s.back() == ']') {
    AddSection(std::string(TrimView(s.substr(1, s.size() - 2))));
    current = &FSections.back();
  } else if (current != nullptr) {
    size_t eq = s.find('=');
    if (eq != std::string_view::npos)
      current->lines.push_back(
          Line{Line::Key, std::string(TrimView(s.substr(0, eq))), std::string(TrimView(s.substr(eq + 1)))});
    else
      current->lines.push_back(Line{Line::Text, std::string(s), {}});
  }
  // Anything else before the first section belongs to none and is dropped.
}

void TMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(lines);
  SaveFileBytesAtomically(FFileName, EncodeTextFile(lines.Text(), Encoding));
}

}  // namespace orvo::rtl
