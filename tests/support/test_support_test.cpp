#include "tests/support/test_support.h"
#include "tests/support/driver_harness.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/loopback_http.h"
#include "tests/support/portas_escutadas.h"
#include "platform/net/tcp_socket.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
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

// A GET of the URL by curl (the test CA trusted; with the test company's client certificate when
// `certificado`): the status code and the body, "000" when no answer came.
std::pair<std::string, std::string> Obter(const std::string& url, bool certificado = false) {
  const fs::path pki = TestPkiDir();
  const CommandResult r = RunCommand(
      "curl -s --max-time 60 --cacert '" + (pki / "ca.pem").string() + "'" +
      (certificado ? " --cert '" + (pki / "company.pem").string() + "' --key '" + (pki / "company.key").string() + "'"
                   : std::string()) +
      " -w '\n%{http_code}' '" + url + "'");
  const size_t fim = r.output.rfind('\n');
  return {r.output.substr(fim + 1), r.output.substr(0, fim)};
}

// While the shared ports live, every server made meanwhile is heard on them under a path of its
// own: the process listens on three ports whatever the number of servers, each request reaches the
// server its first segment names and is recorded there as it would be on its own ports, a path of
// no server (or of a server stopped) gets 404, and each kind of TLS is the one of its port. A
// server made before them, or after them, keeps ports of its own.
TEST(SharedLoopbackPorts, EveryServerIsHeardOnTheThreePortsUnderAPathOfItsOwn) {
  const size_t antes = ListeningPorts(getpid()).size();
  LoopbackHttpServer propria;
  ASSERT_EQ(ListeningPorts(getpid()).size(), antes + 3);
  std::optional<SharedLoopbackPorts> portas;
  portas.emplace();
  std::vector<uint16_t> esperadas = ListeningPorts(getpid());
  ASSERT_EQ(esperadas.size(), antes + 6);
  {
    std::vector<std::unique_ptr<LoopbackHttpServer>> servidores;
    for (int i = 0; i < 20; ++i) {
      servidores.push_back(std::make_unique<LoopbackHttpServer>());
      servidores.back()->Route("/ws", CannedResponse::Text("servidor " + std::to_string(i)));
    }
    EXPECT_EQ(ListeningPorts(getpid()), esperadas) << "twenty servers, no port more";
    LoopbackHttpServer& a = *servidores[0];
    LoopbackHttpServer& b = *servidores[1];
    for (LoopbackPort p : {LoopbackPort::Http, LoopbackPort::Https, LoopbackPort::HttpsClientCert}) {
      EXPECT_EQ(a.port(p), portas->port(p));
      EXPECT_EQ(b.port(p), portas->port(p));
    }
    EXPECT_EQ(a.Url(LoopbackPort::Http, "/ws"), "http://127.0.0.1:" + std::to_string(portas->port(LoopbackPort::Http)) + "/s1/ws");
    EXPECT_EQ(b.Url(LoopbackPort::Https, "/ws", "localhost"),
              "https://localhost:" + std::to_string(portas->port(LoopbackPort::Https)) + "/s2/ws");

    EXPECT_EQ(Obter(a.Url(LoopbackPort::Http, "/ws?x=1")), std::make_pair(std::string("200"), std::string("servidor 0")));
    EXPECT_EQ(Obter(b.Url(LoopbackPort::Https, "/ws")), std::make_pair(std::string("200"), std::string("servidor 1")));
    EXPECT_EQ(Obter(servidores[19]->Url(LoopbackPort::HttpsClientCert, "/ws"), true),
              std::make_pair(std::string("200"), std::string("servidor 19")));
    EXPECT_EQ(Obter(servidores[19]->Url(LoopbackPort::HttpsClientCert, "/ws")).first, "000")
        << "the client certificate's port demands one";
    // Recorded as on ports of its own.
    ASSERT_EQ(a.Requests().size(), 1u);
    const RecordedRequest r = a.Requests()[0];
    EXPECT_EQ(r.request_line, "GET /ws?x=1 HTTP/1.1");
    EXPECT_EQ(r.target, "/ws?x=1");
    EXPECT_EQ(r.Path(), "/ws");
    EXPECT_EQ(r.port, LoopbackPort::Http);
    EXPECT_EQ(r.connection, 1);
    EXPECT_NE(servidores[19]->Requests().back().client_certificate_subject.find("11222333000181"), std::string::npos);
    EXPECT_EQ(b.Requests().size(), 1u);

    const std::string base = "http://127.0.0.1:" + std::to_string(portas->port(LoopbackPort::Http));
    EXPECT_EQ(Obter(base + "/s99/ws"), std::make_pair(std::string("404"), std::string("no route for /s99/ws")));
    EXPECT_EQ(Obter(base + "/ws").first, "404");
    EXPECT_EQ(Obter(base + "/s1x/ws").first, "404");
    EXPECT_EQ(Obter(a.Url(LoopbackPort::Http, "/outra")), std::make_pair(std::string("404"), std::string("no route for /outra")));
    b.Stop();
    EXPECT_EQ(Obter(b.Url(LoopbackPort::Http, "/ws")).first, "404") << "a server stopped hears nothing more";
    EXPECT_EQ(Obter(a.Url(LoopbackPort::Http, "/ws")).first, "200");
  }
  portas.reset();
  EXPECT_EQ(ListeningPorts(getpid()).size(), antes + 3);
  LoopbackHttpServer depois;
  EXPECT_EQ(ListeningPorts(getpid()).size(), antes + 6) << "made after them, on ports of its own";
  EXPECT_NE(depois.port(LoopbackPort::Http), 0);
}

// A connection the client keeps open may carry requests for several servers: each goes to the
// server its path names, and each server numbers the connection as one of its own.
TEST(SharedLoopbackPorts, AConnectionKeptOpenReachesEachServerItsPathsName) {
  SharedLoopbackPorts portas;
  LoopbackHttpServer a, b;
  for (LoopbackHttpServer* s : {&a, &b}) {
    CannedResponse r = CannedResponse::Text(s == &a ? "a" : "b");
    r.keep_alive = true;
    s->Route("/ws", r);
  }
  net::TcpSocket conexao;
  ASSERT_TRUE(conexao.Connect("127.0.0.1", portas.port(LoopbackPort::Http), 30000));
  for (const char* alvo : {"/s1/ws", "/s2/ws", "/s1/ws"}) {
    ASSERT_TRUE(conexao.Send(std::string("GET ") + alvo + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 30000));
    const std::string cabeca = conexao.RecvTerminated("\r\n\r\n", 30000);
    ASSERT_NE(cabeca.find("200 OK"), std::string::npos) << alvo << ": " << cabeca;
    EXPECT_EQ(conexao.RecvBytes(1, 30000), std::string(alvo).starts_with("/s1") ? "a" : "b") << alvo;
  }
  conexao.Close();
  ASSERT_EQ(a.Requests().size(), 2u);
  ASSERT_EQ(b.Requests().size(), 1u);
  EXPECT_EQ(a.Requests()[1].connection, 1) << "the same connection for the same server";
  EXPECT_EQ(b.Requests()[0].connection, 1);
  EXPECT_EQ(Obter(a.Url(LoopbackPort::Http, "/ws")).second, "a");
  EXPECT_EQ(a.Requests()[2].connection, 2) << "a new connection";
}

}  // namespace
}  // namespace orvo::testing
