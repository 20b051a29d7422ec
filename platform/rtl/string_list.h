// platform/rtl/string_list.h — the list of text lines the whole program passes around:
// lines joined and split by CR LF, "name=value" lines, delimited and quoted lists, sorting
// with or without duplicates, and loading and saving text files in their code page.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::rtl {

// How the bytes of a text file are coded.
enum class TTextEncoding {
  Cp1252,   // Windows-1252, no byte order mark
  Utf8,     // UTF-8 without a byte order mark
  Utf8Bom,  // UTF-8 preceded by EF BB BF
  Utf16LE,  // UTF-16 little endian preceded by FF FE
  Utf16BE,  // UTF-16 big endian preceded by FE FF
};

// The text (UTF-8) of a file's bytes. A byte order mark decides the coding; without one,
// bytes holding non-ASCII characters that are well-formed UTF-8 are UTF-8, anything else is
// Windows-1252 (plain ASCII counts as Windows-1252, so text added later is written the way
// the Windows hosts write it). `found` receives the coding, to write the file back in it.
std::string DecodeTextFile(std::string_view bytes, TTextEncoding& found);
// As above; `undecoded` receives the offset in `bytes` of the first byte that does not follow the
// UTF-8 or UTF-16 a byte order mark names (an ill-formed sequence, a lone surrogate, an odd last
// byte), which the text holds as U+FFFD; nothing when every byte does or no mark names one.
std::string DecodeTextFile(std::string_view bytes, TTextEncoding& found, std::optional<size_t>& undecoded);

// The bytes of text (UTF-8) in a coding, byte order mark included; a character that
// Windows-1252 lacks becomes "?".
std::string EncodeTextFile(std::string_view utf8, TTextEncoding encoding);

// The whole file as bytes; raises EFOpenError when it cannot be read.
std::string LoadFileBytes(const std::string& file_name);
// EFOpenError for a file that could not be opened or read, with the system's message of `error`;
// and for a name that holds no regular file.
[[noreturn]] void RaiseFileOpenError(const std::string& file_name, int error);
[[noreturn]] void RaiseNotARegularFile(const std::string& file_name);
// The bytes of the regular file open as `fd`, from where it stands to its end (`size`, its length
// when it was opened, sizes the first read); raises EFOpenError naming `file_name` when a read
// fails.
std::string ReadOpenFileBytes(int fd, size_t size, const std::string& file_name);

// Replaces the file's content so that a crash leaves either the old or the new content,
// never half of it: the bytes go to a temporary file beside it, reach the disk, and the
// temporary file takes the name. While a collector of pending flushes is active on the
// thread (descargas_pendentes.h), a new file (or one the collector already holds) and the
// folder's entry are flushed by the collector instead; a file that replaces another always
// reaches the disk before its name does. An existing file keeps its permission bits; a
// symbolic link keeps pointing at the file it names. Raises EFCreateError on failure.
void SaveFileBytesAtomically(const std::string& file_name, std::string_view bytes);
// The same save; 0, or the system's error code of the step that failed (nothing is left under
// the name but the old content), for a caller that words the failure itself. With `follow_link`
// false a symbolic link under the name is replaced by the file instead of writing where it points
// (for outputs written into folders others may write to).
int TrySaveFileBytesAtomically(const std::string& file_name, std::string_view bytes, bool follow_link);

// Where a file saved in pieces receives them, in order.
class TFilePieces {
 public:
  virtual void Write(std::string_view bytes) = 0;

 protected:
  ~TFilePieces() = default;
};
// SaveFileBytesAtomically of a content `write` hands over in pieces as it makes it: a file of
// megabytes is never held whole in memory, and the disk starts writing its first pieces while the
// later ones are made. An exception from `write` leaves nothing under either name and goes on.
void SaveFileAtomicallyInPieces(const std::string& file_name, const std::function<void(TFilePieces&)>& write);

// A new file that appears under its name only whole, and never in place of another file: the
// pieces `write` hands over go to a temporary file of the same folder (named `temporary_prefix`,
// the process id, a count and ".tmp", held under an exclusive lock while this process lives),
// reach the disk, and only then is the file given its name (NameWithoutReplacing), which fails when
// the name exists; `next` is then asked for the name to try instead (it raises when there is none).
// The temporary name goes and the folder's entry reaches the disk (through the active collector of
// pending flushes, if any) before the name given is returned. Where the thread's active collector
// lets files wait (TSubstituicoesNoFim), the written file waits for its flush instead, taken to the
// disk with the unit's other files and named then (TDescargasPendentes::AdiarNovoComNome, `next`
// called from there): `file_name` is returned, and a failure of the flush or the naming is the
// flush's. A process killed on the way leaves at most the temporary file, never a file under the
// name. An exception from `write` or `next` leaves nothing and goes on; a failure of the system
// raises EFCreateError.
std::string SaveNewFileInPieces(const std::string& file_name, const std::string& temporary_prefix,
                                const std::function<std::string(const std::string&)>& next,
                                const std::function<void(TFilePieces&)>& write);
// How NameWithoutReplacing gives a file its name: a hard link; else, where the file system has
// none, a rename that never replaces; else the name claimed empty and the file renamed over it.
enum class TWayToName { HardLink, RenameNoReplace, ClaimThenRename };
// Gives the file `temp` the name `name` only if no file has it, the first way the folder's file
// system offers from `way` on: 0, or the system's error (EEXIST when the name is taken, whose file
// is left as it was). After a rename `temp` is gone; after a link it is still there.
int NameWithoutReplacing(const std::string& temp, const std::string& name, TWayToName way);
// The temporary files of SaveNewFileInPieces with `temporary_prefix` in `folder` that no live
// process holds (left by one killed while it wrote) are removed; one being written is left alone.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& temporary_prefix);

// Appends the bytes to the file (created when missing) in one write under an exclusive
// lock, so the lines of two writers never mix. The lock is waited for half a second at most
// (less when the program is asked to stop): a lock another process never lets go of costs the
// line its lock, not the line itself nor the work it records. Raises EFCreateError on failure
// (a pipe nobody reads, put under the name, among them).
void AppendFileBytes(const std::string& file_name, std::string_view bytes);

// Compares two texts as the lists and INI files do: with or without regard to the case of
// ASCII and Latin-1 letters; -1, 0 or 1.
int CompareStringsLatin1(std::string_view a, std::string_view b, bool case_sensitive);

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
 public:
  // Separators of DelimitedText and of "name=value" lines.
  char32_t Delimiter = U',';
  char32_t QuoteChar = U'"';
  char32_t NameValueSeparator = U'=';
  // With StrictDelimiter only Delimiter separates items; without it blanks and control
  // characters separate them too.
  bool StrictDelimiter = false;
  // What Add does on a sorted list with a line it already holds.
  TDuplicates Duplicates = dupIgnore;

  int Count() const { return static_cast<int>(FItems.size()); }
  // The line at a 0-based index; EListError "List index out of bounds (n)" outside the list.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  // Replaces a line; a sorted list refuses it ("Operation not allowed on sorted list").
  void SetStrings(int index, std::string value);

  // Adds a line at the end, or at its place in a sorted list (see Duplicates); returns its index.
  int Add(std::string value);
  // Inserts a line before `index` (0..Count); a sorted list refuses it.
  void Insert(int index, std::string value);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  void AddStrings(const TStringList& other);
  // The lines themselves, moved out without a copy; the list is left empty (its settings kept).
  std::vector<std::string> ExtractStrings();
  // Makes this list a copy of the other: lines and settings.
  void Assign(const TStringList& other) { *this = other; }

  // The lines, each followed by CR LF. Setting splits on CR LF, CR and LF.
  std::string Text() const;
  void SetText(std::string_view text);

  // The lines separated by Delimiter; a line holding the delimiter, the quote character or
  // (without StrictDelimiter) a blank or control character is quoted, the quote doubled
  // inside. A single empty line gives two quote characters.
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  // DelimitedText with "," and '"' and without StrictDelimiter, whatever the list's settings.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  // "name=value" lines, the name ending at the first NameValueSeparator.
  std::string Names(int index) const;  // empty for a line without the separator
  std::string Values(std::string_view name) const;  // empty when no line has the name
  // Replaces the value of the first line with the name, or adds a line; an empty value
  // deletes the line.
  void SetValues(std::string_view name, std::string_view value);
  std::string ValueFromIndex(int index) const;
  int IndexOfName(std::string_view name) const;  // -1 when absent

  int IndexOf(std::string_view value) const;  // -1 when absent

  // Comparison of lines for IndexOf, IndexOfName, Find and sorting; without regard to
  // case unless CaseSensitive. Changing it sorts a sorted list again.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  void Sort();
  // Binary search of a sorted list: whether the line is there; `index` gets its first
  // position, or the place where it would go.
  bool Find(std::string_view value, int& index) const;

  // Loads the file's lines (coding as DecodeTextFile); EFOpenError when it cannot be read.
  void LoadFromFile(const std::string& file_name);
  // Writes Text in the coding (UTF-8 without a byte order mark unless told otherwise);
  // EFCreateError when it cannot be written.
  void SaveToFile(const std::string& file_name, TTextEncoding encoding = TTextEncoding::Utf8) const;

  std::vector<std::string>::const_iterator begin() const { return FItems.begin(); }
  std::vector<std::string>::const_iterator end() const { return FItems.end(); }

 private:
  int CompareStrings(std::string_view a, std::string_view b) const {
    return CompareStringsLatin1(a, b, FCaseSensitive);
  }
  void CheckIndex(int index, int limit) const;
  void SplitDelimited(std::string_view text, char32_t delimiter, char32_t quote_char, bool strict);
  size_t SeparatorPos(std::string_view line) const;

  std::vector<std::string> FItems;
  bool FCaseSensitive = false;
  bool FSorted = false;
};

}  // namespace orvo::rtl
