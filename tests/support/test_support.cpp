#include "tests/support/test_support.h"
#include "tests/support/portas_escutadas.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace orvo::testing {

namespace {

// The source folder the test programs were built from (set by tests/support/CMakeLists.txt).
fs::path ConfiguredSourceDir() {
#ifdef ORVO_CONFIGURED_SOURCE_DIR
  return fs::path(ORVO_CONFIGURED_SOURCE_DIR);
#else
  return {};
#endif
}

// The repository found by walking up from the working folder to the folder that holds the top
// CMakeLists.txt and packages.txt; empty when there is none.
fs::path SourceDirAboveWorkingFolder() {
  for (fs::path p = fs::current_path(); !p.empty(); p = p.parent_path()) {
    if (fs::exists(p / "packages.txt") && fs::exists(p / "CMakeLists.txt")) return p;
    if (p == p.parent_path()) break;
  }
  return {};
}

}  // namespace

fs::path SourceDir() {
  if (const char* env = std::getenv("ORVO_SOURCE_DIR"); env && *env) return fs::path(env);
  if (const fs::path configured = ConfiguredSourceDir(); !configured.empty() && fs::is_directory(configured))
    return configured;
  if (fs::path above = SourceDirAboveWorkingFolder(); !above.empty()) return above;
  return fs::current_path();
}

std::vector<fs::path> SharedDataPlaces() {
  std::vector<fs::path> places;
  const auto add = [&places](const fs::path& place) {
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  };
  if (const char* env = std::getenv("ORVO_SHARED_DATA"); env && *env) add(fs::path(env));
  if (const char* env = std::getenv("ORVO_SOURCE_DIR"); env && *env) add(fs::path(env).parent_path() / "shared" / "data");
  if (const fs::path configured = ConfiguredSourceDir(); !configured.empty())
    add(configured.parent_path() / "shared" / "data");
  if (const fs::path above = SourceDirAboveWorkingFolder(); !above.empty())
    add(above.parent_path() / "shared" / "data");
  return places;
}

fs::path SharedDataDir() {
  std::string looked;
  for (const fs::path& place : SharedDataPlaces()) {
    if (fs::is_directory(place)) return fs::canonical(place);
    looked += (looked.empty() ? "" : ", ") + place.string();
  }
  ADD_FAILURE() << "shared test data not found; looked in: " << looked;
  throw std::runtime_error("shared test data not found; looked in: " + looked);
}

std::string HoraLocal(const char* formato, std::time_t instante) {
  std::tm partes{};
  localtime_r(&instante, &partes);
  char texto[64];
  return std::string(texto, std::strftime(texto, sizeof texto, formato, &partes));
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

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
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
    // The programs the test starts (the local homologation service, which serves with the
    // server certificate the test trusts) use this one too.
    setenv("ORVO_TEST_PKI", dir.path().c_str(), 1);
    return true;
  }();
  (void)made;
  return dir.path();
}

namespace {

// The rows of one of the shared IBGE CSV files (UTF-8, an optional byte-order mark, a header
// line, fields separated by commas; no field holds a comma).
std::vector<std::vector<std::string>> LinhasCsv(const fs::path& arquivo) {
  std::string texto = ReadFileBytes(arquivo);
  if (texto.rfind("\xEF\xBB\xBF", 0) == 0) texto.erase(0, 3);
  std::vector<std::vector<std::string>> linhas;
  std::istringstream in(texto);
  std::string linha;
  std::getline(in, linha);
  while (std::getline(in, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.empty()) continue;
    std::vector<std::string> campos;
    std::istringstream cs(linha);
    for (std::string c; std::getline(cs, c, ',');) campos.push_back(c);
    linhas.push_back(std::move(campos));
  }
  return linhas;
}

// UTF-8 text whose characters are all in Latin-1 as Windows-1252 bytes.
std::string Latin1(const std::string& utf8) {
  std::string r;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      r += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      throw std::runtime_error("not a Latin-1 name: " + utf8);
    }
  }
  return r;
}

struct EstadoIBGE {
  std::string UF, nome, regiao;
};

std::map<int32_t, EstadoIBGE> EstadosIBGE() {
  std::map<int32_t, EstadoIBGE> estados;
  for (const auto& l : LinhasCsv(SharedDataDir() / "ibge" / "estados.csv"))
    estados[std::stoi(l[0])] = {l[1], l[2], l[5]};
  return estados;
}

}  // namespace

std::vector<MunicipioIBGE> MunicipiosIBGE() {
  const auto estados = EstadosIBGE();
  std::vector<MunicipioIBGE> municipios;
  for (const auto& l : LinhasCsv(SharedDataDir() / "ibge" / "municipios.csv")) {
    const int32_t cUF = std::stoi(l[5]);
    municipios.push_back({std::stoi(l[0]), l[1], cUF, estados.at(cUF).UF});
  }
  std::sort(municipios.begin(), municipios.end(), [](const auto& a, const auto& b) { return a.codigo < b.codigo; });
  return municipios;
}

void GravarCacheIBGE(const fs::path& arquivo) {
  static const std::map<std::string, std::string> siglas = {
      {"Norte", "N"}, {"Nordeste", "NE"}, {"Sudeste", "SE"}, {"Sul", "S"}, {"Centro-Oeste", "CO"}};
  const auto estados = EstadosIBGE();
  std::string texto;
  int32_t uf_anterior = 0;
  for (const auto& m : MunicipiosIBGE()) {
    if (m.cUF != uf_anterior) {
      const EstadoIBGE& e = estados.at(m.cUF);
      texto += std::to_string(m.cUF) + "|" + e.UF + "|" + Latin1(e.nome) + "|" + siglas.at(e.regiao) + "|" +
               e.regiao + "|0|0\r\n";
      uf_anterior = m.cUF;
    }
    texto += std::to_string(m.codigo) + "|" + Latin1(m.nome) + "|" + std::to_string(m.cUF) + "|" + m.UF + "|0|0\r\n";
  }
  WriteFileBytes(arquivo, texto);
}

std::vector<uint16_t> ListeningPorts(pid_t pid) {
  const fs::path proc = "/proc/" + std::to_string(pid);
  std::vector<std::string> sockets;  // "socket:[inode]" of each descriptor that is one
  std::error_code erro;
  for (const auto& e : fs::directory_iterator(proc / "fd", erro)) {
    const std::string alvo = fs::read_symlink(e.path(), erro).string();
    if (!erro && alvo.starts_with("socket:[")) sockets.push_back(alvo.substr(8, alvo.size() - 9));
  }
  std::vector<uint16_t> ports;
  for (const char* tabela : {"net/tcp", "net/tcp6"}) {
    std::ifstream in(proc / tabela);
    std::string linha;
    std::getline(in, linha);  // the heading
    while (std::getline(in, linha)) {
      // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
      std::istringstream campos(linha);
      std::string sl, local, remoto, estado, filas, tempo, retransmissoes, uid, espera, inode;
      campos >> sl >> local >> remoto >> estado >> filas >> tempo >> retransmissoes >> uid >> espera >> inode;
      if (estado != "0A" || std::find(sockets.begin(), sockets.end(), inode) == sockets.end()) continue;
      ports.push_back(static_cast<uint16_t>(std::stoul(local.substr(local.find(':') + 1), nullptr, 16)));
    }
  }
  std::sort(ports.begin(), ports.end());
  return ports;
}

RefusingPort::RefusingPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("RefusingPort: no loopback port could be bound");
  }
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

std::string RefusingPort::Url(const std::string& scheme, const std::string& path) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace orvo::testing
