// platform/rtl/ini_files.h — configuration files in the Windows INI layout: "[section]"
// lines, each followed by "key=value" lines. Both classes hold the whole file in memory;
// TMemIniFile writes it only on UpdateFile, TIniFile after every change.
//
// Reading rules, the ones the configuration files of the Windows hosts were written for:
// - section and key names are compared without regard to the case of ASCII and Latin-1
//   letters; blanks around names and values are dropped when the text is loaded;
// - lines starting with ";" are comments: never read, but written back where they stood;
// - of two sections with one name, or two keys with one name in a section, the first is
//   the one read and written (the other stays in the file untouched);
// - a key present with an empty value reads as the empty text, not as the default.
//
// Sections are found through an index of their names, and the keys of a section of many keys
// through an index of its own, so a form of thousands of sections, or a section of hundreds of
// keys, reads and writes in time proportional to its size.
//
// File coding: a byte order mark is honoured (UTF-8, UTF-16); without one, a file holding
// non-ASCII bytes that are well-formed UTF-8 is read and written back as UTF-8, any other
// file as Windows-1252. A file that does not exist yet, or holds plain ASCII, is written in
// the coding given when the object is made (Windows-1252 unless told otherwise).
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/integer_text.h"  // TryStrToInt, the rule of ReadInteger
#include "platform/rtl/string_list.h"

namespace orvo::rtl {

namespace ini_detail {

// Up to eight bytes of the text from `p` as one little-endian word.
constexpr uint64_t Word(const char* p, size_t n) {
  if (!std::is_constant_evaluated() && n == 8 && std::endian::native == std::endian::little) {
    uint64_t word = 0;
    std::memcpy(&word, p, 8);
    return word;
  }
  uint64_t word = 0;
  for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return word;
}

constexpr uint64_t MixWord(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
  return hash ^ (hash >> 29);
}

// The hash of a name of ASCII bytes with its letters folded by setting the case bit (which
// also puts a few signs together: the hash only sorts, the comparison of names decides), taken
// eight bytes at a time; false for a name with other bytes, which is hashed otherwise.
constexpr bool HashAsciiName(std::string_view name, uint32_t& out) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull, kCaseBits = 0x2020202020202020ull;
  const char* p = name.data();
  size_t n = name.size();
  uint64_t hash = n;
  for (; n >= 8; p += 8, n -= 8) {
    const uint64_t word = Word(p, 8);
    if ((word & kHighBits) != 0) return false;
    hash = MixWord(hash, word | kCaseBits);
  }
  if (n > 0) {
    const uint64_t word = Word(p, n);
    if ((word & kHighBits) != 0) return false;
    hash = MixWord(hash, word | (kCaseBits >> (8 * (8 - n))));
  }
  // Every bit of the state moved into the low bits the indexes use: names of a form differ
  // mostly in their last bytes (ICMS001, ICMS002), which the words carry in their high bits.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  out = static_cast<uint32_t>(hash);
  return true;
}

}  // namespace ini_detail

// The hash of a section's or key's name by which the INI file finds it: names equal under the
// file's rule of names hash alike.
uint32_t HashIniName(std::string_view name);

// A key's name with its hash worked out once, at compile time for a name written in the code:
// a reader that asks section after section for the same keys does not hash them each time. A
// name written in the code must be ASCII (another does not compile); at run time any name.
class TIniKey {
 public:
  consteval TIniKey(const char* name) : FName(name) {  // NOLINT(google-explicit-constructor)
    if (!ini_detail::HashAsciiName(FName, FHash)) throw std::logic_error("a key's name in the code is ASCII");
  }
  explicit TIniKey(std::string_view name) : FName(name), FHash(HashIniName(name)) {}
  std::string_view Name() const { return FName; }
  uint32_t Hash() const { return FHash; }

 private:
  std::string_view FName;
  uint32_t FHash = 0;
};

class TMemIniFile {
 public:
  // Loads the file when it exists (EFOpenError when it exists but cannot be read).
  explicit TMemIniFile(std::string file_name = std::string(),
                       TTextEncoding encoding = TTextEncoding::Cp1252);
  virtual ~TMemIniFile() = default;

  const std::string& FileName() const { return FFileName; }
  // The coding UpdateFile writes in.
  TTextEncoding Encoding;

  bool SectionExists(std::string_view section) const;  // a section with at least one line
  bool ValueExists(std::string_view section, std::string_view ident) const;

  std::string ReadString(std::string_view section, std::string_view ident,
                         std::string_view default_value) const;
  // The value of the key where it is held, or nullptr when the section or the key is
  // missing (a key present with an empty value gives the empty text). For readers of many
  // keys: the key is found once and its value is not copied. Valid until the next change.
  const std::string* FindValue(std::string_view section, std::string_view ident) const;

 private:
  struct Section;

 public:
  // The keys of one section, found once and then read key by key by the same rules as
  // FindValue; empty when there is no such section. Valid until the next change.
  class TSectionKeys {
   public:
    const std::string* FindValue(std::string_view ident) const;
    // The same, the name's hash given with it.
    const std::string* ValueOf(const TIniKey& key) const;
    // Calls visit(name, value) for every key line of the section in the order of the text,
    // repeated names included (comments and lines without "=" are no keys). For readers that
    // index a section's keys once.
    template <class F>
    void ForEachKey(F&& visit) const;

   private:
    friend class TMemIniFile;
    const Section* FSection = nullptr;
  };
  TSectionKeys FindSectionKeys(std::string_view section) const;

  // Replaces the value of the key, or adds the key at the end of its section (a new
  // section goes at the end of the file).
  void WriteString(std::string_view section, std::string_view ident, std::string_view value);

  // Integers by the rule of TryStrToInt (decimal or hexadecimal: "$1F", "0x1F"); anything
  // else gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t default_value) const;
  void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
  int64_t ReadInt64(std::string_view section, std::string_view ident, int64_t default_value) const;
  // An integer: 0 is false, any other true; a value that is no integer ("True") gives the default.
  bool ReadBool(std::string_view section, std::string_view ident, bool default_value) const;
  void WriteBool(std::string_view section, std::string_view ident, bool value);  // "1" or "0"
  // Numbers with the decimal separator of FormatSettings(), as people type them in the file.
  double ReadFloat(std::string_view section, std::string_view ident, double default_value) const;
  void WriteFloat(std::string_view section, std::string_view ident, double value);

  // The key names of the section, the section names, the section's "key=value" lines.
  void ReadSection(std::string_view section, TStringList& strings) const;
  void ReadSections(TStringList& strings) const;
  void ReadSectionValues(std::string_view section, TStringList& strings) const;

  // Removes every section with the name.
  void EraseSection(std::string_view section);
  // Removes the key from the section.
  void DeleteKey(std::string_view section, std::string_view ident);
  void Clear();

  // The first line of a section that is neither a key, a comment nor a section's name ("v" of a
  // form whose writer stopped inside "vPag=15"), with the name of its section; nothing when every
  // line reads. Valid until the next change.
  struct TTextLine {
    std::string_view section, text;
  };
  std::optional<TTextLine> FirstTextLine() const;

  // Adds the file's lines to the list (each section followed by an empty line).
  void GetStrings(TStringList& list) const;
  // Replaces the content with INI text given as lines.
  void SetStrings(const TStringList& list);
  // Replaces the content with INI text, its lines ended by CR LF, LF or CR (as
  // TStringList::SetText splits them), read in place without a list of lines.
  void SetText(std::string_view text);

  // Writes the whole content to FileName in Encoding, replacing the file at once.
  void UpdateFile();

 protected:
  // Called after every change of the content.
  virtual void Changed() {}

 private:
  struct Line {
    enum Kind { Key, Text, Comment } kind;
    // A key's name hashed as names compare (HashName): a key is looked for by its hash, and
    // its name compared only where the hashes agree.
    uint32_t hash = 0;
    std::string name;   // the key, or the whole line
    std::string value;  // the key's value
  };
  // One place of an index of names: the hash of the name (folded as names compare) and the
  // position of the section in FSections, or of the key line in its section, plus one; 0
  // marks a free place.
  struct IndexSlot {
    uint32_t hash = 0;
    uint32_t position = 0;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    // The position of the first key line of each name, for a section of more keys than
    // kKeysLookedThrough (a section of fewer keys has none: its lines are looked through):
    // open addressing over a power-of-two number of places, at most half of them taken.
    std::vector<IndexSlot> keys;
    size_t indexed = 0;  // the names in `keys`
  };
  static constexpr size_t kKeysLookedThrough = 8;

  class Loader;  // reads lines of INI text into the object

  void BeginLoad();
  void LoadText(std::string_view text);
  void AddSection(std::string name);
  void IndexSection(size_t position);
  void ReserveIndex(size_t names);
  void RebuildIndex();
  Section* FindSection(std::string_view section);
  const Section* FindSection(std::string_view section) const;
  const Line* FindKey(std::string_view section, std::string_view ident) const;
  // The first key line of the name (of the hash) in the section, or nullptr.
  static const Line* FindLine(const Section& section, std::string_view ident, uint32_t hash);
  // The section's index of keys made again from its lines (none for a few keys).
  static void IndexKeys(Section& section);
  // The key line at the position, just added at the end of the section, put into its index.
  static void IndexKey(Section& section, size_t position);

  std::string FFileName;
  std::vector<std::string> FLeadingComments;  // comments before the first section
  std::vector<Section> FSections;
  // The position in FSections of the first section of each name: open addressing over a
  // power-of-two number of places, at most half of them taken (no allocation per section).
  std::vector<IndexSlot> FSectionIndex;
  size_t FIndexed = 0;  // the names in the index
};

template <class F>
void TMemIniFile::TSectionKeys::ForEachKey(F&& visit) const {
  if (FSection == nullptr) return;
  for (const Line& line : FSection->lines)
    if (line.kind == Line::Key) visit(std::string_view(line.name), line.value);
}

// The names of the keys a reader asks of every section of one kind, indexed once: a section's
// keys are then matched against them in one pass over the section (TIniView::TSectionKeys::
// ValuesOf) instead of the section being searched name by name. Names compare as the file's
// names do. The names are kept as views: they live as long as the set (names written in the code).
class TIniKeySet {
 public:
  explicit TIniKeySet(std::span<const std::string_view> names);
  size_t Size() const { return FNames.size(); }
  // The position of the name in the list given, or -1; `hash` is the name's HashIniName.
  int Position(std::string_view name, uint32_t hash) const;

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position = 0;  // plus one; 0 marks a free place
  };
  std::vector<std::string_view> FNames;
  std::vector<Slot> FSlots;
};

// An INI file read once and never changed: its text is kept whole, decoded as TMemIniFile
// decodes it, and its names and values are places in that text, so a file of a hundred thousand
// keys is read without a string for each line. Sections, keys and values are found by the rules
// of TMemIniFile (see the top of this file) and give the same values.
class TIniView {
 private:
  struct Section;

 public:
  TIniView() = default;
  // (its names and values are places in its own text)
  TIniView(const TIniView&) = delete;
  TIniView& operator=(const TIniView&) = delete;
  // Loads the file when it exists (EFOpenError when it exists but cannot be read).
  explicit TIniView(const std::string& file_name);

  // Replaces the content with INI text (UTF-8), its lines ended by CR LF, LF or CR.
  void SetText(std::string text);

  // The keys of one section, found once and then read key by key: the value of the first key
  // line of the name, or nothing when the key or the section is missing (a key present with an
  // empty value gives the empty text). The values are views into the object's text, valid while
  // the object lives and keeps its text.
  class TSectionKeys {
   public:
    std::optional<std::string_view> FindValue(std::string_view ident) const;
    // The same, the name's hash given with it.
    std::optional<std::string_view> ValueOf(const TIniKey& key) const;
    // The values of the set's keys, in one pass over the section's keys: `values[p]` is the
    // value of the first key line named as the set's name p, and bit p of `present` says it is
    // there (both have the set's size; bits of names not in the section are cleared, their
    // values left as they were). A key of another name is passed over.
    void ValuesOf(const TIniKeySet& set, std::string_view* values, std::span<uint64_t> present) const;

   private:
    friend class TIniView;
    const TIniView* FIni = nullptr;
    const Section* FSection = nullptr;
  };
  TSectionKeys FindSectionKeys(std::string_view section) const;

  bool SectionExists(std::string_view section) const;  // a section with at least one line
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view ident) const;
  std::string ReadString(std::string_view section, std::string_view ident, std::string_view default_value) const;
  // The sections' lines in the text, those of a name given again among them.
  size_t SectionCount() const { return FSections.size(); }
  // The names of the sections with at least one line, in the order of the text (a name given
  // again, as often as its sections with lines); the views are valid as the values are.
  std::vector<std::string_view> SectionNames() const;

  // The lines that are neither blank, a comment, a section's name nor a key ("[Titulo2" of a
  // file cut there, a value that lost its name), and the keys whose names start with "[", as a
  // section's name cut before its "]" and joined to the line after it reads: read by the rules
  // above as they are (a text line ignored, a key of the section before), they are listed here
  // for a reader that must not take such a file. In the order of the text; the views are valid
  // as the values are.
  struct LooseLine {
    uint32_t number = 0;       // counted from 1, lines ended as SetText ends them
    std::string_view text;     // without the blanks around it
    std::string_view section;  // the section it stands in, empty before the first
  };
  std::vector<LooseLine> LooseLines() const;

 private:
  // A part of FText.
  struct Span {
    uint32_t start = 0, size = 0;
  };
  struct Key {
    Span name, value;
  };
  // One place of the index of sections' names: the name's hash and the position of the section
  // plus one; 0 marks a free place.
  struct Slot {
    uint32_t hash = 0;
    uint32_t position = 0;
  };
  struct Section {
    Span name;
    // Its keys and their hashes in the piece it was read in (FPieces), from `first_key` on, looked
    // through in the order of the text (a section's keys are few, and a reader of many takes them
    // in one pass: ValuesOf).
    uint32_t piece = 0, first_key = 0, keys = 0;
    bool has_lines = false;  // a key or a line of text (comments are not counted)
  };

  struct Loose {
    uint32_t number = 0;
    Span text;
    uint32_t section = 0;  // its position in FSections plus one; 0 before the first
  };
  // What a piece of the text holds, read on its own (pieces of a large text are read on several
  // threads): its keys, its sections (their first keys counted in the piece) and its loose lines
  // (numbered in the piece, their sections counted in the piece, 0 before its first). The keys
  // and lines before its first section belong to the section open where the piece starts: they
  // are put after that section's keys, in the piece it was read in. The pieces keep the keys; the
  // sections and loose lines are joined into the object's.
  struct Piece {
    std::vector<Key> keys;
    std::vector<uint32_t> hashes;
    std::vector<Section> sections;
    std::vector<Loose> loose;
    uint32_t lines = 0, leading_keys = 0;
    bool leading_lines = false;
  };

  std::string_view Text(Span span) const { return std::string_view(FText.data() + span.start, span.size); }
  Span SpanOf(std::string_view part) const;
  void Load();
  void ReadPiece(std::string_view text, Piece& piece) const;
  void Join(std::vector<Piece>& pieces);
  const Section* FindSection(std::string_view section) const;
  std::optional<std::string_view> FindLine(const Section& section, std::string_view ident, uint32_t hash) const;

  std::string FOwned;                  // the text as given, or a file of UTF-8
  std::unique_ptr<char[]> FConverted;  // the text of a file of another coding, decoded
  std::string_view FText;              // the one of them that holds it
  std::vector<Piece> FPieces;          // their keys
  std::vector<Section> FSections;
  std::vector<Slot> FSectionIndex;  // the first section of each name
  std::vector<Loose> FLoose;
};

// The INI file written through: every change reaches the file at once, as with the
// Windows profile routines, so a program that stops never loses a setting it wrote.
class TIniFile : public TMemIniFile {
 public:
  explicit TIniFile(std::string file_name, TTextEncoding encoding = TTextEncoding::Cp1252)
      : TMemIniFile(std::move(file_name), encoding) {}

 protected:
  void Changed() override { UpdateFile(); }
};

}  // namespace orvo::rtl
