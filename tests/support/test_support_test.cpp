#include "tests/support/test_support.h"
#include "tests/support/driver_harness.h"
#include "tests/support/conferencia_dfe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orvo::testing {
namespace {

// Sets or clears an environment variable for the life of the object, then restores it.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvironmentVariable() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Works in another folder for the life of the object.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(saved_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path saved_;
};

// A build folder outside the clone (or a test program started by hand from anywhere) finds the
// shared data beside the source folder the build was configured from, before looking above the
// working folder; ORVO_SHARED_DATA and the source folder CTest names come first.
TEST(SharedDataDir, LooksBesideTheConfiguredSourceFolderBeforeTheWorkingFolder) {
  const fs::path configured = SourceDir();  // CTest's ORVO_SOURCE_DIR is the configured folder too
  TempDir outside;
  // Another repository above the working folder, with shared data of its own beside it.
  fs::create_directories(outside / "shared" / "data");
  fs::create_directories(outside / "repo" / "build");
  WriteFileBytes(outside / "repo" / "packages.txt", "");
  WriteFileBytes(outside / "repo" / "CMakeLists.txt", "");
  fs::create_directories(outside / "elsewhere" / "shared" / "data");
  const fs::path besides_configured = configured.parent_path() / "shared" / "data";
  const fs::path besides_working = fs::canonical(outside.path()) / "shared" / "data";
  const fs::path elsewhere = outside / "elsewhere" / "shared" / "data";
  const WorkingFolder working(outside / "repo" / "build");

  struct Caso {
    std::optional<std::string> shared_data, source_dir;
    std::vector<fs::path> places;
  } casos[] = {
      {std::nullopt, std::nullopt, {besides_configured, besides_working}},
      {elsewhere.string(), configured.string(), {elsewhere, besides_configured, besides_working}},
      {std::nullopt, (outside / "elsewhere" / "repo").string(), {elsewhere, besides_configured, besides_working}},
  };
  for (const Caso& c : casos) {
    const EnvironmentVariable shared_data("ORVO_SHARED_DATA", c.shared_data);
    const EnvironmentVariable source_dir("ORVO_SOURCE_DIR", c.source_dir);
    const std::string caso = c.shared_data.value_or("-") + " " + c.source_dir.value_or("-");
    EXPECT_EQ(SharedDataPlaces(), c.places) << caso;
    // The first place that exists is the one taken.
    fs::path expected;
    for (const fs::path& place : c.places)
      if (expected.empty() && fs::is_directory(place)) expected = fs::canonical(place);
    EXPECT_EQ(SharedDataDir(), expected) << caso;
  }
}

// The authorities read the date-times and amounts of what they are sent by their own rules: a
// text that is not one of the layout's reads as nothing, never as a nearby value.
TEST(LeiturasDasAutoridades, AnInstantOrAmountOutsideTheLayoutReadsAsNothing) {
  const struct {
    const char* texto;
    std::optional<long> instante;
  } instantes[] = {
      {"2026-12-14T10:00:00-03:00", 1797253200L},  // 13:00 UTC
      {"2026-12-14T22:00:00+09:00", 1797253200L},
      {"2028-02-29T00:00:00+00:00", 1835395200L},  // a leap day
      {"2027-02-29T00:00:00-03:00", std::nullopt},
      {"2026-02-30T10:00:00-03:00", std::nullopt},
      {"2026-04-31T10:00:00-03:00", std::nullopt},
      {"2026-13-01T10:00:00-03:00", std::nullopt},
      {"2026-12-14T24:00:00-03:00", std::nullopt},
      {"2026-12-14T10:60:00-03:00", std::nullopt},
      {"2026-12-14T10:00:00-03:60", std::nullopt},
      {"2026-12-14T10:00:00Z", std::nullopt},
      {"2026-12-14T10:00:00", std::nullopt},
      {"2026-12-14T10:00:00-03:0", std::nullopt},
      {"2026-12-14 10:00:00-03:00", std::nullopt},
      {"2026-1a-14T10:00:00-03:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : instantes) EXPECT_EQ(dfe::Instante(c.texto), c.instante) << c.texto;
  const struct {
    const char* texto;
    std::optional<double> valor;
  } decimais[] = {
      {"2", 2.0},     {"100.5000000000", 100.5}, {"0.01", 0.01},     {"", std::nullopt},
      {"abc", std::nullopt}, {"1e2", std::nullopt}, {"1,5", std::nullopt}, {"-1", std::nullopt},
      {".5", std::nullopt},  {"1.", std::nullopt},  {" 1", std::nullopt}, {"1.2.3", std::nullopt},
  };
  for (const auto& c : decimais) EXPECT_EQ(dfe::Decimal(c.texto), c.valor) << c.texto;
}

// The drivers a suite runs: every registered one, or those of its kind; none of its kind gives
// the one parameter whose test fails, never an empty suite that passes.
TEST(NomesDosDrivers, ASuiteOfOneKindWithoutDriversOfThatKindGetsTheFailingParameter) {
  struct Registro {
    std::vector<std::string> Nomes() const { return {"A1", "B2", "A3"}; }
  };
  static int registrado = 0;
  const auto registrar = [] { ++registrado; };
  EXPECT_EQ(NomesDosDrivers(registrar, Registro{}), (std::vector<std::string>{"A1", "B2", "A3"}));
  EXPECT_EQ(NomesDosDrivers(registrar, Registro{}, [](const std::string& n) { return n[0] == 'A'; }),
            (std::vector<std::string>{"A1", "A3"}));
  EXPECT_EQ(NomesDosDrivers(registrar, Registro{}, [](const std::string& n) { return n[0] == 'C'; }),
            (std::vector<std::string>{kNenhumDriver}));
  EXPECT_EQ(registrado, 3) << "the registration runs before the names are read";
}

}  // namespace
}  // namespace orvo::testing
