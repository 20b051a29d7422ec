#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace orvo::testing {

fs::path SourceDir() {
  if (const char* env = std::getenv("ORVO_SOURCE_DIR"); env && *env) return fs::path(env);
  // Walk up from the working folder to the folder that holds the top CMakeLists.txt and packages.txt.
  for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
    if (fs::exists(p / "packages.txt") && fs::exists(p / "CMakeLists.txt")) return p;
    if (p == p.parent_path()) break;
  }
  return fs::current_path();
}

fs::path SharedDataDir() {
  std::string looked;
  if (const char* env = std::getenv("ORVO_SHARED_DATA"); env && *env) {
    if (fs::is_directory(env)) return fs::path(env);
    looked += std::string(env) + " (ORVO_SHARED_DATA); ";
  }
  fs::path beside = SourceDir().parent_path() / "shared" / "data";
  if (fs::is_directory(beside)) return fs::canonical(beside);
  looked += beside.string();
  ADD_FAILURE() << "shared test data not found; looked in: " << looked;
  throw std::runtime_error("shared test data not found; looked in: " + looked);
}

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("orvo-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

CommandResult RunCommand(const std::string& command_line, bool with_stderr) {
  CommandResult result;
  FILE* pipe = popen((command_line + (with_stderr ? " 2>&1" : "")).c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string CommandOutput(const std::string& command_line) {
  std::string out = RunCommand(command_line).output;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

fs::path TestPkiDir() {
  // Under CTest every case of every program shares the PKI made once for the run.
  if (const char* env = std::getenv("ORVO_TEST_PKI"); env && *env && fs::exists(fs::path(env) / "done"))
    return fs::path(env);
  static TempDir dir;  // removed when the test program ends
  static const bool made = [] {
    fs::path script = SourceDir() / "tests" / "support" / "make_test_pki.sh";
    std::string cmd = "bash '" + script.string() + "' '" + dir.path().string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("could not make the test PKI: " + cmd);
    return true;
  }();
  (void)made;
  return dir.path();
}

}  // namespace orvo::testing
