#include "platform/rtl/string_list.h"

#include "platform/rtl/descargas_pendentes.h"

#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/descritor_io.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/erros_do_sistema.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::rtl {
namespace {

// Lower case of ASCII and Latin-1 letters (and of Ÿ, whose lower case ÿ is Latin-1).
char32_t Next(std::string_view s, size_t& pos) {
  auto b = static_cast<unsigned char>(s[pos]);
  if (b < 0x80) {
    ++pos;
    return b;
  }
  return NextCodePoint(s, pos);
}

std::string Utf8Of(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

// Blanks and control characters, which separate items when the delimiter is not strict.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

void AppendUtf16(std::string& out, char32_t c, bool big_endian) {
  auto unit = [&](uint32_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out.push_back(big_endian ? hi : lo);
    out.push_back(big_endian ? lo : hi);
  };
  if (c >= 0x10000) {
    c -= 0x10000;
    unit(0xD800 + (c >> 10));
    unit(0xDC00 + (c & 0x3FF));
  } else {
    unit(c);
  }
}

// `first_undecoded`, when given and still empty, receives the offset in `bytes` of the first
// unit that is not a character there (a lone surrogate, an odd last byte).
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian, std::optional<size_t>* first_undecoded = nullptr) {
  auto unit_at = [&](size_t i) -> uint32_t {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  const auto undecoded = [&](size_t i) {
    if (first_undecoded != nullptr && !*first_undecoded) *first_undecoded = i;
  };
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    uint32_t u = unit_at(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      uint32_t low = unit_at(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) undecoded(i);
    AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
  }
  if (i < bytes.size()) {
    undecoded(i);
    AppendUtf8(out, 0xFFFD);  // an odd last byte
  }
  return out;
}

// UTF-8 text whose ill-formed bytes become U+FFFD; `first_undecoded` as Utf16ToUtf8's (a
// U+FFFD written out in the bytes is a character like any other).
std::string Utf8WithReplacement(std::string_view bytes, std::optional<size_t>* first_undecoded = nullptr) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t start = pos;
    const char32_t c = NextCodePoint(bytes, pos);
    if (c == 0xFFFD && first_undecoded != nullptr && !*first_undecoded && bytes.substr(start, 3) != "\xEF\xBF\xBD")
      *first_undecoded = start;
    AppendUtf8(out, c);
  }
  return out;
}

[[noreturn]] void RaiseCreateError(const std::string& file_name, int error) {
  throw EFCreateError("Não foi possível criar o arquivo \"" + file_name + "\": " + orvo::rtl::DescricaoErroDoSistema(error));
}

}  // namespace

int CompareStringsLatin1(std::string_view a, std::string_view b, bool case_sensitive) {
  size_t i = 0, j = 0;
  int case_order = 0;  // the first difference of case alone, lower case first
  while (i < a.size() && j < b.size()) {
    char32_t x = Next(a, i), y = Next(b, j);
    if (x == y) continue;
    char32_t fx = LowerCodePoint(x), fy = LowerCodePoint(y);
    if (fx != fy) return fx < fy ? -1 : 1;
    if (case_order == 0) case_order = x > y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  if (!case_sensitive) return 0;
  if (case_order != 0) return case_order;
  int bytes = a.compare(b);  // ill-formed bytes that decoded alike
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

std::string DecodeTextFile(std::string_view bytes, TTextEncoding& found, std::optional<size_t>& undecoded) {
  undecoded.reset();
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  // (the offsets the decoders give count from after the mark)
  const auto after_mark = [&](size_t mark) {
    if (undecoded) *undecoded += mark;
  };
  if (starts("\xEF\xBB\xBF")) {
    found = TTextEncoding::Utf8Bom;
    std::string text = Utf8WithReplacement(bytes.substr(3), &undecoded);
    after_mark(3);
    return text;
  }
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool big = starts("\xFE\xFF");
    found = big ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE;
    std::string text = Utf16ToUtf8(bytes.substr(2), big, &undecoded);
    after_mark(2);
    return text;
  }
  bool ascii = std::all_of(bytes.begin(), bytes.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  found = !ascii && IsValidUtf8(bytes) ? TTextEncoding::Utf8 : TTextEncoding::Cp1252;
  return InputToUtf8(bytes);
}

std::string DecodeTextFile(std::string_view bytes, TTextEncoding& found) {
  std::optional<size_t> undecoded;
  return DecodeTextFile(bytes, found, undecoded);
}

std::string EncodeTextFile(std::string_view utf8, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Cp1252:
      return Utf8ToCp1252(utf8);
    case TTextEncoding::Utf8:
      return std::string(utf8);
    case TTextEncoding::Utf8Bom:
      return "\xEF\xBB\xBF" + std::string(utf8);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
      bool big = encoding == TTextEncoding::Utf16BE;
      std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
      out.reserve(2 + utf8.size() * 2);
      for (size_t pos = 0; pos < utf8.size();) AppendUtf16(out, Next(utf8, pos), big);
      return out;
    }
  }
  return std::string(utf8);
}

void RaiseFileOpenError(const std::string& file_name, int error) {
  throw EFOpenError("Não foi possível abrir o arquivo \"" + file_name + "\": " + orvo::rtl::DescricaoErroDoSistema(error));
}

void RaiseNotARegularFile(const std::string& file_name) {
  throw EFOpenError("Cannot open file \"" + file_name + "\". Not a regular file");
}

std::string ReadOpenFileBytes(int fd, size_t size, const std::string& file_name) {
  // Read straight into the text, sized by the file's length and one byte more, so the end shows
  // in the first read of a file that did not grow; a file that grows meanwhile is read to its new
  // end.
  size_t lidos = 0;
  std::string bytes(size + 1, '\0');
  int error = 0;
  for (;;) {
    if (lidos == bytes.size()) bytes.resize(bytes.size() < 32768 ? 65536 : 2 * bytes.size());
    const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
    if (n > 0) {
      lidos += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      if (n < 0) error = errno;
      break;
    }
  }
  if (error != 0) RaiseFileOpenError(file_name, error);
  bytes.resize(lidos);
  return bytes;
}

std::string LoadFileBytes(const std::string& file_name) {
  // O_NONBLOCK: a pipe or device put under the name must not hold the reader up; only a
  // regular file is read.
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RaiseFileOpenError(file_name, errno);
  const ScopeExit fechar([fd]() noexcept { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) RaiseNotARegularFile(file_name);
  return ReadOpenFileBytes(fd, static_cast<size_t>(st.st_size > 0 ? st.st_size : 0), file_name);
}

namespace {

// Another writer holds a log's lock for the time of one write; a lock held this long is held by
// something stuck, and the line goes without it.
constexpr auto kEsperaDaTravaDoAnexo = std::chrono::milliseconds(500);

// The file's exclusive lock, waited for until kEsperaDaTravaDoAnexo has passed or the program is
// asked to stop; false when it was not taken (also on a file system without locks).
bool TravarParaAnexar(int fd) {
  const auto limite = std::chrono::steady_clock::now() + kEsperaDaTravaDoAnexo;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || WaitsInterrupted() || std::chrono::steady_clock::now() >= limite) return false;
    std::vector<pollfd> parada = WaitInterruptPollFds();
    ::poll(parada.data(), parada.size(), 10);
  }
}

}  // namespace

void AppendFileBytes(const std::string& file_name, std::string_view bytes) {
  // O_NONBLOCK: a pipe put under the name, with nobody reading it, fails the open instead of
  // holding the writer.
  int fd = ::open(file_name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) RaiseCreateError(file_name, errno);
  // Without the lock the bytes still go in one write at the file's end, which the other
  // writers' lines do not split.
  TravarParaAnexar(fd);
  bool ok = WriteAll(fd, bytes);
  int error = errno;
  ::close(fd);
  if (!ok) RaiseCreateError(file_name, error);
}

namespace {

// Writes a file's pieces to its descriptor through a buffer of a few hundred kilobytes, starting
// the disk's write-back of each full buffer as it goes, so the flush at the end waits only for the
// tail. The write-back started is only a start: the file still reaches the disk by its fsync.
class TPiecesToDescriptor final : public TFilePieces {
 public:
  explicit TPiecesToDescriptor(int fd) : FFd(fd) { FBuffer.reserve(kBuffer); }
  void Write(std::string_view bytes) override {
    if (!FOk) return;
    if (FBuffer.size() + bytes.size() > kBuffer) Drain();
    if (bytes.size() >= kBuffer)
      Put(bytes);
    else
      FBuffer.append(bytes);
  }
  // The buffer's rest written; false, errno the failed write's, when any write failed.
  bool Finish() {
    Drain();
    if (!FOk) errno = FError;
    return FOk;
  }

 private:
  static constexpr size_t kBuffer = 256 * 1024;
  void Drain() {
    if (FBuffer.empty()) return;
    Put(FBuffer);
    FBuffer.clear();
  }
  void Put(std::string_view bytes) {
    if (!FOk) return;
    if (!WriteAll(FFd, bytes)) {
      FOk = false;
      FError = errno;
      return;
    }
    ::sync_file_range(FFd, FWritten, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    FWritten += static_cast<off_t>(bytes.size());
  }
  int FFd;
  std::string FBuffer;
  off_t FWritten = 0;
  bool FOk = true;
  int FError = 0;
};

int TrySaveFileAtomically(const std::string& file_name, bool follow_link, const std::function<bool(int)>& write_content) {
  namespace fs = std::filesystem;
  if (file_name.empty()) return ENOENT;
  std::error_code ec;
  std::string target = file_name;
  const bool link = fs::is_symlink(file_name, ec);
  if (link && follow_link) {
    fs::path resolved = fs::canonical(file_name, ec);
    if (!ec) target = resolved.string();
  }
  struct stat old {};
  // A link not followed is replaced by the new file, as a name that held nothing.
  bool exists = !(link && !follow_link) && ::stat(target.c_str(), &old) == 0;
  // A file the user made read-only stays as it is, as it would with a write in place.
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // A file kept private is private under the temporary name from its creation on.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? (old.st_mode & 0777) : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return errno;

  // The old file's mode is taken before any byte is written, so the content of a file
  // kept private is never readable under the temporary name. A file that replaces another
  // reaches the disk before its name does, so a power cut leaves the old content or the new;
  // a new file (or one this command made) may wait for the command's flushes, which come
  // before its answer.
  // Where the unit of work lets replacements wait (files nobody reads before it ends), the
  // new content stays under its temporary name until the collector has flushed it, and only
  // then takes the old one's place.
  TDescargasPendentes* descargas = DescargasAtivas();
  const bool adiar = descargas != nullptr && (!exists || descargas->Pendente(target));
  const bool substituir_no_fim = descargas != nullptr && !adiar && descargas->SubstituicoesNoFim();
  if (descargas != nullptr && !substituir_no_fim) descargas->DescartarSubstituicao(target);
  bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
  try {
    ok = ok && write_content(fd);
  } catch (...) {
    // (a writer that fails leaves nothing under either name)
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ok = ok && (adiar || substituir_no_fim || ::fsync(fd) == 0);
  int error = errno;
  if (ok && substituir_no_fim) {
    if (descargas->AdiarSubstituicao(fd, temp, target)) {
      ok = ::close(fd) == 0;
      if (!ok) {
        error = errno;
        descargas->DescartarSubstituicao(target);
        return error != 0 ? error : EIO;
      }
      return 0;
    }
    ok = ::fsync(fd) == 0;
    error = errno;
  }
  if (ok && adiar && !descargas->AdiarArquivo(fd, target)) {
    ok = ::fsync(fd) == 0;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    // (a short write that left no code is still a failure)
    return error != 0 ? error : EIO;
  }
  // The new name reaches the disk with the folder's own entry.
  SincronizarPasta(fs::path(target).parent_path().string());
  return 0;
}

}  // namespace

int TrySaveFileBytesAtomically(const std::string& file_name, std::string_view bytes, bool follow_link) {
  return TrySaveFileAtomically(file_name, follow_link, [bytes](int fd) { return WriteAll(fd, bytes); });
}

void SaveFileAtomicallyInPieces(const std::string& file_name, const std::function<void(TFilePieces&)>& write) {
  const int error = TrySaveFileAtomically(file_name, true, [&write](int fd) {
    TPiecesToDescriptor pieces(fd);
    write(pieces);
    return pieces.Finish();
  });
  if (error != 0) RaiseCreateError(file_name, error);
}

namespace {

std::string FolderOf(const std::string& file_name) {
  const std::string folder = std::filesystem::path(file_name).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  static constexpr std::string_view kSuffix = ".tmp";
  return name.size() > prefix.size() + kSuffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

int NameWithoutReplacing(const std::string& temp, const std::string& name, TWayToName way) {
  if (way == TWayToName::HardLink) {
    if (::link(temp.c_str(), name.c_str()) == 0) return 0;
    const int error = errno;
    // vfat (a pen drive the file goes to the bank on) and some network shares have no hard links.
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return error;
    way = TWayToName::RenameNoReplace;
  }
  if (way == TWayToName::RenameNoReplace) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
  }
  // Neither: the name is claimed empty, exclusively, and the whole file renamed over its claim at
  // once; only a crash between the two leaves the claim, empty.
  const int claim = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (claim < 0) return errno;
  ::close(claim);
  if (::rename(temp.c_str(), name.c_str()) != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    return error;
  }
  return 0;
}

std::string SaveNewFileInPieces(const std::string& file_name, const std::string& temporary_prefix,
                                const std::function<std::string(const std::string&)>& next,
                                const std::function<void(TFilePieces&)>& write) {
  if (file_name.empty()) RaiseCreateError(file_name, ENOENT);
  const std::string folder = FolderOf(file_name);
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  int error = 0;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = folder + "/" + temporary_prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = errno;
      if (error != EEXIST) break;
      continue;
    }
    // Locked from here on, so a cleanup sees it held; one that took it between its creation and
    // the lock has removed it (no link left), and another name is taken. (A folder whose file
    // system has no locks has no cleanup either: its temporaries are never taken as abandoned.)
    // Never waited for: a cleanup holds it only for a moment, and another process that holds it
    // (the folder is open to others) must not hold the remittance up; another name is taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      error = EEXIST;
      ::close(fd);
      fd = -1;
      continue;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
      error = EEXIST;
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) RaiseCreateError(file_name, error != 0 ? error : EEXIST);
  const auto give_up = [&] {
    ::unlink(temp.c_str());
    ::close(fd);
  };
  bool ok = false;
  try {
    TPiecesToDescriptor pieces(fd);
    write(pieces);
    ok = pieces.Finish();
  } catch (...) {
    give_up();
    throw;
  }
  // Where the unit of work lets its files wait for its flush (nothing reads them before it ends),
  // the file is flushed with the unit's other files, at the same time, and named only then.
  TDescargasPendentes* descargas = DescargasAtivas();
  if (ok && descargas != nullptr && descargas->SubstituicoesNoFim() &&
      descargas->AdiarNovoComNome(fd, temp, file_name, next)) {
    ::close(fd);
    return file_name;
  }
  ok = ok && ::fsync(fd) == 0;
  if (!ok) {
    error = errno;
    give_up();
    // (a short write that left no code is still a failure)
    RaiseCreateError(file_name, error != 0 ? error : EIO);
  }
  std::string name = file_name;
  for (int attempt = 0;; ++attempt) {
    error = NameWithoutReplacing(temp, name, TWayToName::HardLink);
    if (error == 0) break;
    if (error != EEXIST || attempt >= 1000) {
      give_up();
      RaiseCreateError(name, error);
    }
    try {
      name = next(name);
    } catch (...) {
      give_up();
      throw;
    }
  }
  give_up();
  // The new name reaches the disk with the folder's own entry.
  SincronizarPasta(folder);
  return name;
}

void RemoveAbandonedTemporaries(const std::string& folder, const std::string& temporary_prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name, temporary_prefix)) continue;
    const std::string path = it->path().string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A writer alive holds its lock until its file has its name and the temporary one is gone.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
}

void SaveFileBytesAtomically(const std::string& file_name, std::string_view bytes) {
  if (const int error = TrySaveFileBytesAtomically(file_name, bytes, true); error != 0)
    RaiseCreateError(file_name, error);
}

// ---- TStringList ----

void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EListError::IndexOutOfBounds(index);
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<size_t>(index)];
}

void TStringList::SetStrings(int index, std::string value) {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  CheckIndex(index, Count());
  FItems[static_cast<size_t>(index)] = std::move(value);
}

int TStringList::Add(std::string value) {
  if (!FSorted) {
    FItems.push_back(std::move(value));
    return Count() - 1;
  }
  int index = 0;
  if (Find(value, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EListError("String list does not allow duplicates");
  }
  FItems.insert(FItems.begin() + index, std::move(value));
  return index;
}

void TStringList::Insert(int index, std::string value) {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
  CheckIndex(index, Count() + 1);
  FItems.insert(FItems.begin() + index, std::move(value));
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  FItems.erase(FItems.begin() + index);
}

void TStringList::AddStrings(const TStringList& other) {
  if (&other == this) {
    TStringList copy = other;
    AddStrings(copy);
    return;
  }
  for (const auto& s : other.FItems) Add(s);
}

std::vector<std::string> TStringList::ExtractStrings() {
  std::vector<std::string> lines;
  lines.swap(FItems);
  return lines;
}

std::string TStringList::Text() const {
  size_t size = 0;
  for (const auto& s : FItems) size += s.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& s : FItems) {
    text += s;
    text += "\r\n";
  }
  return text;
}

void TStringList::SetText(std::string_view text) {
  Clear();
  size_t p = 0;
  while (p < text.size()) {
    size_t start = p;
    while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
    Add(std::string(text.substr(start, p - start)));
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
}

namespace {

std::string JoinDelimited(const std::vector<std::string>& items, char32_t delimiter,
                          char32_t quote_char, bool strict) {
  std::string quote = Utf8Of(quote_char);
  if (items.size() == 1 && items[0].empty()) return quote + quote;
  std::string delim = Utf8Of(delimiter);
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& s = items[i];
    if (i > 0) out += delim;
    bool needs_quotes = s.find(quote) != std::string::npos || s.find(delim) != std::string::npos ||
                        s.find('\0') != std::string::npos ||
                        (!strict && std::any_of(s.begin(), s.end(), IsBlank));
    if (!needs_quotes) {
      out += s;
      continue;
    }
    out += quote;
    for (size_t pos = 0;;) {
      size_t q = s.find(quote, pos);
      out.append(s, pos, q == std::string::npos ? std::string::npos : q - pos);
      if (q == std::string::npos) break;
      out += quote + quote;
      pos = q + quote.size();
    }
    out += quote;
  }
  return out;
}

}  // namespace

std::string TStringList::DelimitedText() const {
  return JoinDelimited(FItems, Delimiter, QuoteChar, StrictDelimiter);
}

std::string TStringList::CommaText() const { return JoinDelimited(FItems, U',', U'"', false); }

void TStringList::SetCommaText(std::string_view text) { SplitDelimited(text, U',', U'"', false); }

void TStringList::SetDelimitedText(std::string_view text) {
  SplitDelimited(text, Delimiter, QuoteChar, StrictDelimiter);
}

void TStringList::SplitDelimited(std::string_view text, char32_t delimiter, char32_t quote_char,
                                 bool strict) {
  Clear();
  const std::string delim = Utf8Of(delimiter), quote = Utf8Of(quote_char);
  auto at = [&](size_t p, const std::string& what) { return text.compare(p, what.size(), what) == 0; };
  auto skip_blanks = [&](size_t& p) {
    if (!strict)
      while (p < text.size() && IsBlank(text[p])) ++p;
  };
  size_t p = 0;
  skip_blanks(p);
  while (p < text.size()) {
    std::string item;
    if (at(p, quote)) {
      // A quoted item: a doubled quote stands for one; a missing closing quote takes the rest.
      p += quote.size();
      while (p < text.size()) {
        if (at(p, quote)) {
          p += quote.size();
          if (!at(p, quote)) break;
          item += quote;
          p += quote.size();
        } else {
          item += text[p++];
        }
      }
    } else {
      size_t start = p;
      while (p < text.size() && (strict || !IsBlank(text[p])) && !at(p, delim)) ++p;
      item.assign(text.substr(start, p - start));
    }
    Add(std::move(item));
    skip_blanks(p);
    if (p < text.size() && at(p, delim)) {
      p += delim.size();
      if (p >= text.size()) Add(std::string());  // a trailing delimiter ends with an empty item
      skip_blanks(p);
    }
  }
}

size_t TStringList::SeparatorPos(std::string_view line) const {
  if (NameValueSeparator < 0x80) return line.find(static_cast<char>(NameValueSeparator));
  return line.find(Utf8Of(NameValueSeparator));
}

std::string TStringList::Names(int index) const {
  const std::string& line = Strings(index);
  size_t sep = SeparatorPos(line);
  return sep == std::string::npos ? std::string() : line.substr(0, sep);
}

std::string TStringList::ValueFromIndex(int index) const {
  if (index < 0) return std::string();
  const std::string& line = Strings(index);
  size_t sep = SeparatorPos(line);
  if (sep == std::string::npos) return std::string();
  return line.substr(sep + Utf8Of(NameValueSeparator).size());
}

std::string TStringList::Values(std::string_view name) const {
  int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValues(std::string_view name, std::string_view value) {
  int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  std::string line = std::string(name) + Utf8Of(NameValueSeparator) + std::string(value);
  if (index >= 0 && !FSorted) {
    FItems[static_cast<size_t>(index)] = std::move(line);
    return;
  }
  // A sorted list takes the new line at its own place.
  if (index >= 0) Delete(index);
  Add(std::move(line));
}

int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string_view line = FItems[static_cast<size_t>(i)];
    size_t sep = SeparatorPos(line);
    if (sep != std::string::npos && CompareStrings(line.substr(0, sep), name) == 0) return i;
  }
  return -1;
}

int TStringList::IndexOf(std::string_view value) const {
  if (FSorted) {
    int index = 0;
    return Find(value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(FItems[static_cast<size_t>(i)], value) == 0) return i;
  return -1;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == FCaseSensitive) return;
  FCaseSensitive = value;
  if (FSorted) Sort();
}

void TStringList::SetSorted(bool value) {
  if (value && !FSorted) Sort();
  FSorted = value;
}

void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(), [this](const std::string& a, const std::string& b) {
    return CompareStrings(a, b) < 0;
  });
}

bool TStringList::Find(std::string_view value, int& index) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), value,
                             [this](const std::string& item, std::string_view v) {
                               return CompareStrings(item, v) < 0;
                             });
  index = static_cast<int>(it - FItems.begin());
  return it != FItems.end() && CompareStrings(*it, value) == 0;
}

void TStringList::LoadFromFile(const std::string& file_name) {
  TTextEncoding found;
  SetText(DecodeTextFile(LoadFileBytes(file_name), found));
}

void TStringList::SaveToFile(const std::string& file_name, TTextEncoding encoding) const {
  SaveFileBytesAtomically(file_name, EncodeTextFile(Text(), encoding));
}

}  // namespace orvo::rtl
