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
// Sections are found through an index of their names, so a form of thousands of sections
// reads and writes in time proportional to its size.
//
// File coding: a byte order mark is honoured (UTF-8, UTF-16); without one, a file holding
// non-ASCII bytes that are well-formed UTF-8 is read and written back as UTF-8, any other
// file as Windows-1252. A file that does not exist yet, or holds plain ASCII, is written in
// the coding given when the object is made (Windows-1252 unless told otherwise).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/integer_text.h"  // TryStrToInt, the rule of ReadInteger
#include "platform/rtl/string_list.h"

namespace orvo::rtl {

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
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  // One place of the index of section names: the hash of the name (folded as names
  // compare) and the position of the section in FSections plus one; 0 marks a free place.
  struct IndexSlot {
    uint32_t hash = 0;
    uint32_t position = 0;
  };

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
  // The first key line of the name among the lines, or nullptr.
  static const Line* FindLine(const std::vector<Line>& lines, std::string_view ident);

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
