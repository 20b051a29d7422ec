#include "platform/rtl/ini_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fios.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/process_memory.h"
#include "platform/rtl/scope_exit.h"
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
  if (a == b) return true;  // the usual case: the name asked for as it is written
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

// The hash of a name with its letters folded as SameName folds them, so that two names
// SameName calls equal always hash alike. A name of ASCII bytes, as nearly every name is, is
// hashed by ini_detail::HashAsciiName; a name with other bytes goes code point by code point
// here, and never equals an ASCII name.
uint64_t HashFoldedCodePoints(std::string_view name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded code points
  for (size_t pos = 0; pos < name.size();) {
    auto byte = static_cast<unsigned char>(name[pos]);
    char32_t c;
    if (byte < 0x80) {
      c = byte | 0x20;
      ++pos;
    } else {
      c = LowerCodePoint(NextCodePoint(name, pos));
    }
    hash = (hash ^ c) * 1099511628211ull;
  }
  return hash;
}

uint32_t HashName(std::string_view name) {
  uint32_t hash = 0;
  if (ini_detail::HashAsciiName(name, hash)) return hash;
  return static_cast<uint32_t>(HashFoldedCodePoints(name));
}

// Drops blanks and control characters at both ends; most names and values have none and
// are given back as they are.
inline std::string_view Trimmed(std::string_view s) {
  if (!s.empty() && static_cast<unsigned char>(s.front()) > 0x20 && static_cast<unsigned char>(s.back()) > 0x20)
    return s;
  return TrimView(s);
}

// What one line of INI text holds, without the blanks around it, its names and its value.
struct ParsedLine {
  enum Kind { Nothing, SectionName, Key, Text, Comment } kind;
  std::string_view name;   // the section's or the key's name, or the whole line
  std::string_view value;  // the key's value
};

ParsedLine ParseLine(std::string_view raw) {
  const std::string_view s = Trimmed(raw);
  if (s.empty()) return {ParsedLine::Nothing, {}, {}};
  if (s.front() == ';') return {ParsedLine::Comment, s, {}};
  if (s.front() == '[' && s.back() == ']') return {ParsedLine::SectionName, Trimmed(s.substr(1, s.size() - 2)), {}};
  const size_t eq = s.find('=');
  if (eq == std::string_view::npos) return {ParsedLine::Text, s, {}};
  return {ParsedLine::Key, Trimmed(s.substr(0, eq)), Trimmed(s.substr(eq + 1))};
}

// Calls `each(line)` for every line of the text, split as TStringList::SetText splits
// them: at CR LF, LF or CR.
template <class Each>
void ForEachLineOf(std::string_view text, Each each) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  while (p < end) {
    // The line runs up to the next LF, or to a CR before it.
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf != nullptr ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)));
    if (cr != nullptr) stop = cr;
    each(std::string_view(p, static_cast<size_t>(stop - p)));
    p = stop;
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
}

// Puts the position under the hash at the first free place from the hash's own.
template <class Slot>
void Place(std::vector<Slot>& index, uint32_t hash, uint32_t position) {
  const size_t mask = index.size() - 1;
  size_t i = hash & mask;
  while (index[i].position != 0) i = (i + 1) & mask;
  index[i] = Slot{hash, position};
}

// The number of places for `names` names, at most half of them taken.
size_t PlacesFor(size_t names, size_t places = 16) {
  while (places < 2 * names) places *= 2;
  return places;
}

// Puts the key line at the position into its section's index, unless an earlier line of its
// name is there: of two lines of one name the first is found.
template <class Section>
void PlaceKey(Section& section, size_t position) {
  const auto& line = section.lines[position];
  const size_t mask = section.keys.size() - 1;
  for (size_t i = line.hash & mask;; i = (i + 1) & mask) {
    auto& slot = section.keys[i];
    if (slot.position == 0) {
      slot.hash = line.hash;
      slot.position = static_cast<uint32_t>(position + 1);
      ++section.indexed;
      return;
    }
    if (slot.hash == line.hash && SameName(section.lines[slot.position - 1].name, line.name)) return;
  }
}

}  // namespace

uint32_t HashIniName(std::string_view name) { return HashName(name); }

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

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view section) const {
  if (FIndexed == 0) return nullptr;
  const uint32_t hash = HashName(section);
  const size_t mask = FSectionIndex.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = FSectionIndex[i];
    if (slot.position == 0) return nullptr;
    if (slot.hash == hash && SameName(FSections[slot.position - 1].name, section)) return &FSections[slot.position - 1];
  }
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view section) {
  return const_cast<Section*>(std::as_const(*this).FindSection(section));
}

// Room in the index for the names it holds and `names` more, at most half of its places
// taken.
void TMemIniFile::ReserveIndex(size_t names) {
  const size_t places = PlacesFor(FIndexed + names, FSectionIndex.empty() ? 16 : FSectionIndex.size());
  if (places == FSectionIndex.size()) return;
  std::vector<IndexSlot> old(places);
  old.swap(FSectionIndex);
  for (const IndexSlot& slot : old)
    if (slot.position != 0) Place(FSectionIndex, slot.hash, slot.position);
}

// Puts the section at the position into the index, unless an earlier section of its name is
// there: the first section of a name is the one read.
void TMemIniFile::IndexSection(size_t position) {
  ReserveIndex(1);
  const std::string& name = FSections[position].name;
  const uint32_t hash = HashName(name);
  const size_t mask = FSectionIndex.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    IndexSlot& slot = FSectionIndex[i];
    if (slot.position == 0) {
      slot = IndexSlot{hash, static_cast<uint32_t>(position + 1)};
      ++FIndexed;
      return;
    }
    if (slot.hash == hash && SameName(FSections[slot.position - 1].name, name)) return;
  }
}

// A new section goes at the end; the index keeps the first section of a name.
void TMemIniFile::AddSection(std::string name) {
  FSections.push_back(Section{std::move(name), {}, {}, 0});
  IndexSection(FSections.size() - 1);
}

void TMemIniFile::RebuildIndex() {
  FSectionIndex.clear();
  FIndexed = 0;
  ReserveIndex(FSections.size());
  for (size_t i = 0; i < FSections.size(); ++i) IndexSection(i);
}

const TMemIniFile::Line* TMemIniFile::FindLine(const Section& section, std::string_view ident, uint32_t hash) {
  if (section.keys.empty()) {
    for (const Line& line : section.lines)
      if (line.hash == hash && line.kind == Line::Key && SameName(line.name, ident)) return &line;
    return nullptr;
  }
  const size_t mask = section.keys.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const IndexSlot& slot = section.keys[i];
    if (slot.position == 0) return nullptr;
    const Line& line = section.lines[slot.position - 1];
    if (slot.hash == hash && SameName(line.name, ident)) return &line;
  }
}

void TMemIniFile::IndexKeys(Section& section) {
  section.keys.clear();
  section.indexed = 0;
  const auto names = static_cast<size_t>(std::count_if(section.lines.begin(), section.lines.end(),
                                                       [](const Line& line) { return line.kind == Line::Key; }));
  if (names <= kKeysLookedThrough) return;
  section.keys.resize(PlacesFor(names));
  for (size_t i = 0; i < section.lines.size(); ++i)
    if (section.lines[i].kind == Line::Key) PlaceKey(section, i);
}

void TMemIniFile::IndexKey(Section& section, size_t position) {
  if (section.keys.empty() || 2 * (section.indexed + 1) > section.keys.size())
    IndexKeys(section);  // the first index of the section, or a larger one
  else
    PlaceKey(section, position);
}

const TMemIniFile::Line* TMemIniFile::FindKey(std::string_view section, std::string_view ident) const {
  const Section* s = FindSection(section);
  return s != nullptr ? FindLine(*s, ident, HashName(ident)) : nullptr;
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
  const Line* line = FindLine(*FSection, ident, HashName(ident));
  return line != nullptr ? &line->value : nullptr;
}

const std::string* TMemIniFile::TSectionKeys::ValueOf(const TIniKey& key) const {
  if (FSection == nullptr) return nullptr;
  const Line* line = FindLine(*FSection, key.Name(), key.Hash());
  return line != nullptr ? &line->value : nullptr;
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
  const uint32_t hash = HashName(ident);
  Line* line = const_cast<Line*>(FindLine(*s, ident, hash));
  if (line == nullptr) {
    s->lines.push_back(Line{Line::Key, hash, std::string(ident), std::string(value)});
    IndexKey(*s, s->lines.size() - 1);
  } else if (line->name == ident && line->value == value) {
    return;  // nothing changes, so nothing is written
  } else {
    line->name = ident;  // the same name as folded: its hash and its place in the index stay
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
  const uint32_t hash = HashName(ident);
  size_t erased = std::erase_if(s->lines, [&](const Line& line) {
    return line.hash == hash && line.kind == Line::Key && SameName(line.name, ident);
  });
  if (erased == 0) return;
  IndexKeys(*s);  // the lines after the erased ones moved
  Changed();
}

void TMemIniFile::Clear() {
  BeginLoad();
  Changed();
}

std::optional<TMemIniFile::TTextLine> TMemIniFile::FirstTextLine() const {
  for (const Section& s : FSections)
    for (const Line& line : s.lines)
      if (line.kind == Line::Text) return TTextLine{s.name, line.name};
  return std::nullopt;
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

// Reads INI lines one by one into the object. The lines of a section are gathered where they
// stand until the section ends, so its list is made at once at its full size and only the
// names, values and comments kept are copied.
class TMemIniFile::Loader {
 public:
  explicit Loader(TMemIniFile& ini) : ini_(ini) { ini_.BeginLoad(); }

  void Add(std::string_view raw) {
    const ParsedLine line = ParseLine(raw);
    switch (line.kind) {
      case ParsedLine::Nothing:
        break;
      case ParsedLine::SectionName:
        Finish();
        ini_.AddSection(std::string(line.name));
        current_ = &ini_.FSections.back();
        break;
      default:
        if (current_ != nullptr)
          pending_.push_back(line);
        else if (line.kind == ParsedLine::Comment)
          ini_.FLeadingComments.emplace_back(line.name);
        // Anything else before the first section belongs to none and is dropped.
        break;
    }
  }

  // Ends the section being read.
  void Finish() {
    if (current_ == nullptr) return;
    std::vector<Line>& lines = current_->lines;
    lines.reserve(lines.size() + pending_.size());
    for (const ParsedLine& each : pending_) {
      Line& line = lines.emplace_back();
      line.kind = each.kind == ParsedLine::Key ? Line::Key : each.kind == ParsedLine::Text ? Line::Text : Line::Comment;
      if (line.kind == Line::Key) line.hash = HashName(each.name);
      line.name.assign(each.name);
      line.value.assign(each.value);
    }
    pending_.clear();
    IndexKeys(*current_);
  }

 private:
  TMemIniFile& ini_;
  Section* current_ = nullptr;
  std::vector<ParsedLine> pending_;
};

void TMemIniFile::SetStrings(const TStringList& list) {
  Loader loader(*this);
  for (const auto& line : list) loader.Add(line);
  loader.Finish();
  Changed();
}

void TMemIniFile::SetText(std::string_view text) {
  LoadText(text);
  Changed();
}

// Reads the lines where they stand in the text.
void TMemIniFile::LoadText(std::string_view text) {
  Loader loader(*this);
  // Room for the sections at once: one per line that starts with "[" (a hint only).
  size_t sections = !text.empty() && text.front() == '[' ? 1 : 0;
  for (size_t p = text.find('['); p != std::string_view::npos; p = text.find('[', p + 1))
    if (p > 0 && (text[p - 1] == '\n' || text[p - 1] == '\r')) ++sections;
  FSections.reserve(sections);
  ReserveIndex(sections);
  ForEachLineOf(text, [&](std::string_view line) { loader.Add(line); });
  loader.Finish();
}

void TMemIniFile::BeginLoad() {
  FLeadingComments.clear();
  FSections.clear();
  FSectionIndex.clear();
  FIndexed = 0;
}

void TMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(lines);
  SaveFileBytesAtomically(FFileName, EncodeTextFile(lines.Text(), Encoding));
}


namespace {

// The threads a text of `bytes` bytes is read on: one for each 256 KiB, up to eight, never more
// than the processors.
size_t ThreadsForText(size_t bytes) { return FiosParaItens(bytes / 1024); }

// `each(i)` for the `count` pieces of a job, on `threads` threads (this one among them), each
// thread taking the next piece as it gets free; the other threads mark their arenas' ends (what
// they made is freed by this one). Raises nothing.
template <class Each>
void ForEachPieceOnThreads(size_t count, size_t threads, const Each& each) {
  std::atomic<size_t> next{0};
  auto work = [&]() noexcept {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) each(i);
  };
  auto other = [&]() noexcept {
    work();
    MarkThisThreadsArenaEnd();
  };
  const TFios<decltype(other)> others(threads - 1, other);
  work();
}

// The UTF-8 bytes of each Windows-1252 byte.
struct TCp1252EmUtf8 {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<uint8_t, 256> size{};
  TCp1252EmUtf8() {
    for (size_t b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, Cp1252ToCodePoint(static_cast<uint8_t>(b)));
      size[b] = static_cast<uint8_t>(utf8.size());
      std::copy(utf8.begin(), utf8.end(), bytes[b].begin());
    }
  }
};
const TCp1252EmUtf8& Cp1252EmUtf8() {
  static const TCp1252EmUtf8 tabela;
  return tabela;
}

// Walks the bytes, a run of ASCII eight bytes at a time: `ascii(p, n)` for each run, `other(b)` for
// each other byte.
template <class Ascii, class Other>
void ForEachRun(std::string_view bytes, Ascii ascii, Other other) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* run = p;
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    if (p > run) ascii(run, static_cast<size_t>(p - run));
    if (p < end) other(static_cast<unsigned char>(*p++));
  }
}

// How many pieces Cp1252ToUtf8OnThreads divides a text into on `threads` threads, and where the
// i-th of `count` pieces of a text of `bytes` bytes begins and ends.
size_t PiecesOfText(size_t threads) { return threads * 4; }
std::pair<size_t, size_t> PieceOfText(size_t bytes, size_t i, size_t count) {
  return {bytes * i / count, bytes * (i + 1) / count};
}

// The UTF-8 length of Windows-1252 bytes.
size_t Cp1252SizeInUtf8(std::string_view bytes) {
  const TCp1252EmUtf8& tabela = Cp1252EmUtf8();
  size_t n = 0;
  ForEachRun(bytes, [&n](const char*, size_t run) { n += run; }, [&](unsigned char b) { n += tabela.size[b]; });
  return n;
}

// Cp1252ToUtf8 of a large text into one buffer: each piece's size counted (unless `places`
// holds them already: the size of piece i at i + 1), then each piece converted into its place,
// both on several threads. The buffer's size in `size`.
std::unique_ptr<char[]> Cp1252ToUtf8OnThreads(std::string_view bytes, std::vector<size_t> places, size_t& size) {
  const size_t threads = ThreadsForText(bytes.size());
  const size_t count = PiecesOfText(threads);
  const TCp1252EmUtf8& tabela = Cp1252EmUtf8();
  const auto piece = [&](size_t i) {
    const auto [begin, end] = PieceOfText(bytes.size(), i, count);
    return bytes.substr(begin, end - begin);
  };
  if (places.size() != count + 1) {
    places.assign(count + 1, 0);
    ForEachPieceOnThreads(count, threads, [&](size_t i) noexcept { places[i + 1] = Cp1252SizeInUtf8(piece(i)); });
  }
  for (size_t i = 0; i < count; ++i) places[i + 1] += places[i];
  size = places[count];
  auto text = std::make_unique_for_overwrite<char[]>(size);
  ForEachPieceOnThreads(count, threads, [&](size_t i) noexcept {
    char* out = text.get() + places[i];
    ForEachRun(
        piece(i),
        [&out](const char* run, size_t n) {
          std::memcpy(out, run, n);
          out += n;
        },
        [&](unsigned char b) {
          for (uint8_t k = 0; k < tabela.size[b]; ++k) *out++ = tabela.bytes[b][k];
        });
  });
  return text;
}

// A large file's bytes, read in pieces on several threads into one buffer (no byte of it set
// before it is read), and the UTF-8 size of each piece were it Windows-1252, counted by the
// thread that read it (Cp1252ToUtf8OnThreads's pieces and `places`).
struct TFileInPieces {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  std::vector<size_t> places;
};

// Nothing when the file (open as `fd`, a regular file of `size` bytes) is no more than one
// thread's share, or is not read whole as it stood (a read fails, its length changes meanwhile):
// it is read from its start in one go then, which answers what is wrong with it.
std::optional<TFileInPieces> ReadLargeFileOnThreads(int fd, size_t size) {
  const size_t threads = ThreadsForText(size);
  if (threads == 1) return std::nullopt;
  const size_t count = PiecesOfText(threads);
  TFileInPieces file;
  file.bytes = std::make_unique_for_overwrite<char[]>(size);
  file.size = size;
  file.places.assign(count + 1, 0);
  std::atomic<bool> failed{false};
  ForEachPieceOnThreads(count, threads, [&](size_t i) noexcept {
    const auto [begin, end] = PieceOfText(size, i, count);
    for (size_t at = begin; at < end;) {
      const ssize_t n = ::pread(fd, file.bytes.get() + at, end - at, static_cast<off_t>(at));
      if (n > 0) {
        at += static_cast<size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
    file.places[i + 1] = Cp1252SizeInUtf8(std::string_view(file.bytes.get() + begin, end - begin));
  });
  if (failed.load()) return std::nullopt;
  // Nothing after the length the file had: one that grew meanwhile is read again to its end.
  char after = 0;
  ssize_t n;
  do {
    n = ::pread(fd, &after, 1, static_cast<off_t>(size));
  } while (n < 0 && errno == EINTR);
  if (n != 0) return std::nullopt;
  return file;
}

bool StartsWithByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

}  // namespace

TIniView::TIniView(const std::string& file_name) {
  if (file_name.empty()) return;
  // The file opened once: what is read is what was found under the name. (O_NONBLOCK, as
  // LoadFileBytes: a pipe or device under the name holds nothing up; only a regular file is read.)
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // (a file that is not there holds no section)
    if (errno == ENOENT || errno == ENOTDIR) return;
    RaiseFileOpenError(file_name, errno);
  }
  const ScopeExit close_it([fd]() noexcept { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) RaiseNotARegularFile(file_name);
  const size_t size = static_cast<size_t>(st.st_size > 0 ? st.st_size : 0);
  // A large file (a remittance's thousands of titles) is read and decoded on several threads;
  // whatever its coding, it is decoded from the bytes read then.
  std::optional<TFileInPieces> large = ReadLargeFileOnThreads(fd, size);
  std::string bytes;
  // (the pieces are read where they lie: the descriptor still stands at the file's start)
  if (!large) bytes = ReadOpenFileBytes(fd, size, file_name);
  const std::string_view text = large ? std::string_view(large->bytes.get(), large->size) : std::string_view(bytes);
  // DecodeTextFile's result, without its copy of a text that is UTF-8 already.
  if (StartsWithByteOrderMark(text)) {
    TTextEncoding found = TTextEncoding::Cp1252;
    FOwned = DecodeTextFile(text, found);
    FText = FOwned;
  } else if (IsValidUtf8(text)) {
    if (large) {
      FConverted = std::move(large->bytes);
      FText = text;
    } else {
      FOwned = std::move(bytes);
      FText = FOwned;
    }
  } else if (ThreadsForText(text.size()) == 1) {
    FOwned = Cp1252ToUtf8(text);
    FText = FOwned;
  } else {
    size_t size = 0;
    FConverted = Cp1252ToUtf8OnThreads(text, large ? std::move(large->places) : std::vector<size_t>{}, size);
    FText = std::string_view(FConverted.get(), size);
  }
  Load();
}

void TIniView::SetText(std::string text) {
  FOwned = std::move(text);
  FConverted.reset();
  FText = FOwned;
  Load();
}

TIniView::Span TIniView::SpanOf(std::string_view part) const {
  return Span{static_cast<uint32_t>(part.data() - FText.data()), static_cast<uint32_t>(part.size())};
}

// The lines of one piece read where they stand: a key is the places of its name and value and
// its name's hash, a section the range of its keys; nothing of the text is copied.
void TIniView::ReadPiece(std::string_view text, Piece& piece) const {
  // At most one key a line: the keys' room taken at once.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  piece.keys.reserve(lines);
  piece.hashes.reserve(lines);
  Section* current = nullptr;
  uint32_t number = 0;
  const auto loose = [&](std::string_view line) {
    piece.loose.push_back(
        Loose{number, SpanOf(line), static_cast<uint32_t>(current == nullptr ? 0 : piece.sections.size())});
  };
  ForEachLineOf(text, [&](std::string_view raw) {
    ++number;
    const ParsedLine line = ParseLine(raw);
    switch (line.kind) {
      case ParsedLine::Nothing:
        break;
      case ParsedLine::SectionName:
        current = &piece.sections.emplace_back();
        current->name = SpanOf(line.name);
        current->first_key = static_cast<uint32_t>(piece.keys.size());
        break;
      case ParsedLine::Key:
        if (!line.name.empty() && line.name.front() == '[') loose(Trimmed(raw));
        piece.keys.push_back(Key{SpanOf(line.name), SpanOf(line.value)});
        piece.hashes.push_back(HashName(line.name));
        if (current == nullptr) {
          ++piece.leading_keys;
          piece.leading_lines = true;
        } else {
          ++current->keys;
          current->has_lines = true;
        }
        break;
      case ParsedLine::Text:
        loose(line.name);
        if (current == nullptr)
          piece.leading_lines = true;
        else
          current->has_lines = true;
        break;
      case ParsedLine::Comment:
        break;
    }
  });
  piece.lines = number;
}

// The pieces, in the text's order, as one text read line by line gives them: a piece's leading
// keys go after the keys of the section open before it (before the first section they belong to
// none and are dropped), its sections' and loose lines' places and line numbers follow the pieces
// before it.
void TIniView::Join(std::vector<Piece>& pieces) {
  size_t sections = 0, loose = 0;
  for (const Piece& p : pieces) {
    sections += p.sections.size();
    loose += p.loose.size();
  }
  FSections.reserve(sections);
  FLoose.reserve(loose);
  uint32_t lines_before = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    Piece& p = pieces[i];
    const uint32_t sections_before = static_cast<uint32_t>(FSections.size());
    if (sections_before > 0) {
      // The open section is the last one read, its keys the last ones of its piece.
      Section& open = FSections.back();
      Piece& home = pieces[open.piece];
      home.keys.insert(home.keys.end(), p.keys.begin(), p.keys.begin() + p.leading_keys);
      home.hashes.insert(home.hashes.end(), p.hashes.begin(), p.hashes.begin() + p.leading_keys);
      open.keys += p.leading_keys;
      if (p.leading_lines) open.has_lines = true;
    }
    for (Section section : p.sections) {
      section.piece = static_cast<uint32_t>(i);
      FSections.push_back(section);
    }
    for (Loose l : p.loose) {
      l.number += lines_before;
      // (a loose line before the piece's first section stands in the open one)
      l.section = l.section == 0 ? sections_before : l.section + sections_before;
      FLoose.push_back(l);
    }
    lines_before += p.lines;
    std::vector<Section>().swap(p.sections);
    std::vector<Loose>().swap(p.loose);
  }
  FPieces = std::move(pieces);
}

void TIniView::Load() {
  FPieces.clear();
  FSections.clear();
  FSectionIndex.clear();
  FLoose.clear();
  // Places in the text are 32-bit.
  if (FText.size() > UINT32_MAX) {
    FOwned.clear();
    FConverted.reset();
    FText = {};
    throw EFOpenError("Texto INI maior que 4 GiB");
  }
  const std::string_view text(FText);
  // A large text (a remittance's thousands of titles) is read in pieces on several threads, each
  // piece ending at the end of a line (after its LF: a CR LF is never split).
  const size_t threads = ThreadsForText(text.size());
  std::vector<size_t> ends;
  if (threads > 1) {
    const size_t wanted = threads * 4;
    for (size_t i = 1; i < wanted; ++i) {
      const size_t from = std::max(text.size() * i / wanted, ends.empty() ? 0 : ends.back());
      const size_t lf = text.find('\n', from);
      if (lf == std::string_view::npos) break;
      if (ends.empty() || lf + 1 > ends.back()) ends.push_back(lf + 1);
    }
  }
  if (ends.empty() || ends.back() < text.size()) ends.push_back(text.size());
  std::vector<Piece> pieces(ends.size());
  std::atomic<bool> failed{false};
  const auto read = [&](size_t i) noexcept {
    const size_t begin = i == 0 ? 0 : ends[i - 1];
    try {
      ReadPiece(text.substr(begin, ends[i] - begin), pieces[i]);
    } catch (const std::bad_alloc&) {
      failed.store(true, std::memory_order_relaxed);
    }
  };
  if (pieces.size() == 1) {
    ReadPiece(text, pieces[0]);
  } else {
    ForEachPieceOnThreads(pieces.size(), threads, read);
    if (failed.load()) throw std::bad_alloc();
  }
  Join(pieces);
  FSectionIndex.resize(PlacesFor(FSections.size()));
  const size_t mask = FSectionIndex.size() - 1;
  for (size_t position = 0; position < FSections.size(); ++position) {
    const std::string_view name = Text(FSections[position].name);
    const uint32_t hash = HashName(name);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = FSectionIndex[i];
      if (slot.position == 0) {
        slot = Slot{hash, static_cast<uint32_t>(position + 1)};
        break;
      }
      // The first section of a name is the one read.
      if (slot.hash == hash && SameName(Text(FSections[slot.position - 1].name), name)) break;
    }
  }
}

const TIniView::Section* TIniView::FindSection(std::string_view section) const {
  if (FSections.empty()) return nullptr;
  const uint32_t hash = HashName(section);
  const size_t mask = FSectionIndex.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = FSectionIndex[i];
    if (slot.position == 0) return nullptr;
    if (slot.hash == hash && SameName(Text(FSections[slot.position - 1].name), section))
      return &FSections[slot.position - 1];
  }
}

std::optional<std::string_view> TIniView::FindLine(const Section& section, std::string_view ident,
                                                   uint32_t hash) const {
  // The first key line of the name is the one read.
  const Piece& piece = FPieces[section.piece];
  const Key* const keys = piece.keys.data() + section.first_key;
  const uint32_t* const hashes = piece.hashes.data() + section.first_key;
  for (uint32_t k = 0; k < section.keys; ++k)
    if (hashes[k] == hash && SameName(Text(keys[k].name), ident)) return Text(keys[k].value);
  return std::nullopt;
}

TIniView::TSectionKeys TIniView::FindSectionKeys(std::string_view section) const {
  TSectionKeys keys;
  keys.FIni = this;
  keys.FSection = FindSection(section);
  return keys;
}

std::optional<std::string_view> TIniView::TSectionKeys::FindValue(std::string_view ident) const {
  if (FSection == nullptr) return std::nullopt;
  return FIni->FindLine(*FSection, ident, HashName(ident));
}

std::optional<std::string_view> TIniView::TSectionKeys::ValueOf(const TIniKey& key) const {
  if (FSection == nullptr) return std::nullopt;
  return FIni->FindLine(*FSection, key.Name(), key.Hash());
}

void TIniView::TSectionKeys::ValuesOf(const TIniKeySet& set, std::string_view* values, std::span<uint64_t> present) const {
  std::fill(present.begin(), present.end(), 0);
  if (FSection == nullptr) return;
  const Piece& piece = FIni->FPieces[FSection->piece];
  const Key* const keys = piece.keys.data() + FSection->first_key;
  const uint32_t* const hashes = piece.hashes.data() + FSection->first_key;
  for (uint32_t k = 0; k < FSection->keys; ++k) {
    const std::string_view name = FIni->Text(keys[k].name);
    const int position = set.Position(name, hashes[k]);
    if (position < 0) continue;
    uint64_t& bits = present[static_cast<size_t>(position) / 64];
    const uint64_t bit = uint64_t{1} << (position % 64);
    // The first key line of a name is the one read.
    if ((bits & bit) != 0) continue;
    bits |= bit;
    values[position] = FIni->Text(keys[k].value);
  }
}

TIniKeySet::TIniKeySet(std::span<const std::string_view> names) : FNames(names.begin(), names.end()) {
  FSlots.resize(PlacesFor(FNames.size()));
  const size_t mask = FSlots.size() - 1;
  for (size_t position = 0; position < FNames.size(); ++position) {
    const uint32_t hash = HashName(FNames[position]);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = FSlots[i];
      if (slot.position == 0) {
        slot = Slot{hash, static_cast<uint32_t>(position + 1)};
        break;
      }
      // (a name given twice keeps its first place)
      if (slot.hash == hash && SameName(FNames[slot.position - 1], FNames[position])) break;
    }
  }
}

int TIniKeySet::Position(std::string_view name, uint32_t hash) const {
  if (FSlots.empty()) return -1;
  const size_t mask = FSlots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = FSlots[i];
    if (slot.position == 0) return -1;
    if (slot.hash == hash && SameName(FNames[slot.position - 1], name)) return static_cast<int>(slot.position - 1);
  }
}

bool TIniView::SectionExists(std::string_view section) const {
  const Section* s = FindSection(section);
  return s != nullptr && s->has_lines;
}

std::optional<std::string_view> TIniView::FindValue(std::string_view section, std::string_view ident) const {
  return FindSectionKeys(section).FindValue(ident);
}

std::string TIniView::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view default_value) const {
  return std::string(FindValue(section, ident).value_or(default_value));
}

std::vector<std::string_view> TIniView::SectionNames() const {
  std::vector<std::string_view> nomes;
  for (const Section& s : FSections)
    if (s.has_lines) nomes.push_back(Text(s.name));
  return nomes;
}

std::vector<TIniView::LooseLine> TIniView::LooseLines() const {
  std::vector<LooseLine> lines;
  lines.reserve(FLoose.size());
  for (const Loose& l : FLoose)
    lines.push_back(LooseLine{l.number, Text(l.text), l.section == 0 ? std::string_view() : Text(FSections[l.section - 1].name)});
  return lines;
}

}  // namespace orvo::rtl
