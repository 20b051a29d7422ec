// tests/support/test_support.h — what tests share: the shared data folder and scratch folders.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvo::testing {

// The repository root: ORVO_SOURCE_DIR (set by CTest), else the source folder the test programs
// were built from, else the repository above the working folder.
std::filesystem::path SourceDir();

// The folder of official schemas, samples and test keys that lives beside the repository: the
// first of SharedDataPlaces() that exists. Fails the calling test with the places it looked in
// when none does.
std::filesystem::path SharedDataDir();
// Where SharedDataDir() looks, in order: ORVO_SHARED_DATA; beside ORVO_SOURCE_DIR; beside the
// source folder the build was configured from; beside the repository above the working folder.
// So a build folder outside the clone, or a test program started from anywhere, finds the data
// of the clone it was built from.
std::vector<std::filesystem::path> SharedDataPlaces();

// A moment on this machine's clock, the program's, written by strftime's `formato`
// ("%Y%m" the month folder of the notes, "%Y-%m-%dT%H:%M:%S" a moment as a city writes it).
std::string HoraLocal(const char* formato, std::time_t instante = std::time(nullptr));

// A fresh, empty folder under the system temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A loopback port bound but never listened on: every connection to it is refused, and no other
// server (of a test running beside this one) can take it while this object lives. A port merely
// closed again can be taken at once by such a server and answer what the test meant to refuse.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  uint16_t port() const { return port_; }
  // "<scheme>://127.0.0.1:<port><path>".
  std::string Url(const std::string& scheme, const std::string& path = "/") const;

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// The folder of the test PKI made by tests/support/make_test_pki.sh (CA, TLS server, e-CNPJ and
// e-CPF client certificates, an expired one, PKCS#12 files with password "1234"). Under CTest it is
// the one made for the run (ORVO_TEST_PKI); else it is made once per test program in a temporary
// folder that lives until the program ends. Tests only read it.
std::filesystem::path TestPkiDir();

// The message of the exception a call raises; empty when it raises none.
template <typename F>
std::string ExceptionMessage(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Runs `block` with the process's time zone set to `zone` (a TZ value such as "UTC" or
// "America/Manaus") and restores the zone it found afterwards, also when the block throws, so
// that a date-time rule can be checked under hosts set to other zones.
template <typename F>
void WithTimeZone(const char* zone, F&& block) {
  std::optional<std::string> saved;
  if (const char* tz = std::getenv("TZ")) saved = tz;
  struct Restore {
    std::optional<std::string>& saved;
    ~Restore() {
      if (saved) setenv("TZ", saved->c_str(), 1);
      else unsetenv("TZ");
      tzset();
    }
  } restore{saved};
  setenv("TZ", zone, 1);
  tzset();
  block();
}

// Runs a test tool (openssl, xmlsec1, xmllint...) through the shell and gives its exit status
// and its standard output, standard error appended when `with_stderr` is set.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunCommand(const std::string& command_line, bool with_stderr = false);
// The standard output of a test tool without its trailing line breaks.
std::string CommandOutput(const std::string& command_line);

// Whole-file helpers for fixtures (bytes as they are).
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
// The lines of a text without their line breaks (LF or CR LF); a last line without one counts.
std::vector<std::string> TextLines(const std::string& text);

// The municipalities of the shared IBGE table (ibge/municipios.csv, with the abbreviation of
// their state from estados.csv), in code order; names in UTF-8.
struct MunicipioIBGE {
  int32_t codigo = 0;
  std::string nome;
  int32_t cUF = 0;
  std::string UF;
};
std::vector<MunicipioIBGE> MunicipiosIBGE();
// The whole shared IBGE table written as the municipality table's cache file: before the
// municipalities of each state the line of the state, fields separated by "|", Windows-1252,
// so that look-ups find everything without a download.
void GravarCacheIBGE(const std::filesystem::path& arquivo);

}  // namespace orvo::testing
