// The real monitor program as an attacker on the same machine meets it: another account (the
// "nobody" user, when this test runs as root) and any request without the console's access
// code get nothing but the sign-in page; the code file is the owner's alone; with the code the
// page's token works. A console command never lands in a terminal's answer file.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "platform/rtl/utf8_text.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

class ConsoleDoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    // A program folder other accounts may enter and list, as a shop's often is.
    fs::permissions(monitor.Folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    std::smatch m;
    const std::string saida = monitor.Output();
    ASSERT_TRUE(std::regex_search(saida, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/ "))) << saida;
    porta = std::stoi(m[1].str());
    // The code is in the owner's file, never on the monitor's output.
    segredo = orvo::rtl::Trim(ReadFileBytes(monitor / "Console_Segredo.txt"));
    ASSERT_EQ(segredo.size(), 64u);
    EXPECT_EQ(saida.find(segredo), std::string::npos);
  }
  httplib::Client Cliente() const { return httplib::Client("127.0.0.1", porta); }

  orvo::testing::MonitorProgram monitor;
  int porta = 0;
  std::string segredo;
};

// What another account on the machine gets: run in a child process that has given up root
// for "nobody". Each finding is one bit of the exit status.
int ComoOutraConta(const fs::path& pasta, int porta) {
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 64;
  int achados = 0;
  if (open((pasta / "Console_Segredo.txt").c_str(), O_RDONLY) >= 0) achados |= 1;  // the code read
  if (open((pasta / "Vestrel_DFe.ini").c_str(), O_RDONLY) >= 0) achados |= 2;      // the settings read
  httplib::Client cli("127.0.0.1", porta);
  auto estado = cli.Get("/estado");
  if (!estado || estado->status != 401 || estado->body.find("processando") != std::string::npos) achados |= 4;
  for (const char* caminho : {"/", "/painel/pCertificados", "/xml", "/api/pasta?caminho=/"}) {
    auto r = cli.Get(caminho);
    if (!r || r->status != 401 || r->body.find("name=\"token\"") != std::string::npos ||
        r->body.find("_token") != std::string::npos || r->body.find("Acesso ao monitor") == std::string::npos)
      achados |= 4;
  }
  auto comando = cli.Post("/comando", "texto=NFE.EncerrarMonitor", "application/x-www-form-urlencoded");
  if (!comando || comando->status != 401) achados |= 8;
  auto painel = cli.Post("/painel/pCertificados/fechar", "edtPKCS11Lib=/tmp/x.so", "application/x-www-form-urlencoded");
  if (!painel || painel->status != 401) achados |= 16;
  return achados;
}

TEST_F(ConsoleDoPrograma, AnotherAccountGetsOnlyTheSignInPageAndTheOwnersCodeOpensIt) {
  // The code file: the monitor's user alone may read it.
  EXPECT_EQ(fs::status(monitor / "Console_Segredo.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  if (geteuid() == 0) {
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) _exit(ComoOutraConta(monitor.Folder(), porta));
    int status = 0;
    waitpid(filho, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: code read, 2: settings read, 4: a page or token served, 8: a command "
                                         "taken, 16: a setting changed";
  } else {
    GTEST_LOG_(INFO) << "not root: the other account is tried as a request without the code only";
  }
  auto cli = Cliente();
  // Without the code: the sign-in page, no token, nothing done.
  auto inicio = cli.Get("/");
  ASSERT_TRUE(inicio);
  EXPECT_EQ(inicio->status, 401);
  EXPECT_EQ(inicio->body.find("name=\"token\""), std::string::npos);
  auto sem = cli.Post("/comando", "texto=NFE.EncerrarMonitor", "application/x-www-form-urlencoded");
  ASSERT_TRUE(sem) << httplib::to_string(sem.error());
  EXPECT_EQ(sem->status, 401);
  // The code in an address signs nobody in; typed into the form it does: a session, then the
  // page's token works.
  auto endereco = cli.Get("/?segredo=" + segredo);
  ASSERT_TRUE(endereco);
  EXPECT_EQ(endereco->status, 401);
  auto entrada = cli.Post("/entrar", "segredo=" + segredo, "application/x-www-form-urlencoded");
  ASSERT_TRUE(entrada) << httplib::to_string(entrada.error()) << monitor.Output();
  ASSERT_EQ(entrada->status, 303);
  const std::string cookie = entrada->get_header_value("Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  const httplib::Headers sessao = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
  auto pagina = cli.Get("/painel/pComandos", sessao);
  ASSERT_TRUE(pagina);
  ASSERT_EQ(pagina->status, 200);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(pagina->body, m, std::regex("name=\"token\" content=\"([0-9a-f]+)\"")));
  const std::string token = m[1].str();

  // A terminal's command is answered in its file; the console's command that follows reaches
  // the page and the log, never that terminal's answer file.
  EXPECT_EQ(monitor.Command("NFE.Ativo", "_2").Answer, "OK: Ativo\r\n");
  auto console = cli.Post("/comando", sessao, "_token=" + token + "&texto=NFE.Versao", "application/x-www-form-urlencoded");
  ASSERT_TRUE(console);
  EXPECT_EQ(console->status, 200);
  EXPECT_NE(console->body.find("OK: 0.9.03.2"), std::string::npos) << console->body;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_NE(monitor.Log().find("NFE.Versao\r\nOK: 0.9.03.2"), std::string::npos);
}

}  // namespace

namespace {

// A port of 127.0.0.1 nobody holds at this moment, taken below the kernel's range of ephemeral
// ports: a port from that range, let go until the monitor binds it, can meanwhile become the
// local end of another test's outgoing connection on a busy machine.
int PortaLivre() {
  int efemeraDe = 32768;
  if (std::ifstream faixa("/proc/sys/net/ipv4/ip_local_port_range"); faixa) faixa >> efemeraDe;
  std::mt19937 sorteio(std::random_device{}());
  const int de = 10000, ate = std::max(de + 1, efemeraDe - 1);
  for (int tentativa = 0; tentativa < 200; ++tentativa) {
    const int porta = std::uniform_int_distribution<int>(de, ate)(sorteio);
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    const bool livre = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (livre) return porta;
  }
  ADD_FAILURE() << "no free port below " << efemeraDe;
  return 0;
}

// The console's port is its monitor's alone: a second monitor naming it, or a monitor finding
// it held by a program of another account, runs without its pages and says who holds the port,
// while the holder keeps every connection.
TEST(PortaDoConsole, ATakenPortIsRefusedAndItsHolderNamed) {
  const int porta = PortaLivre();
  orvo::testing::MonitorProgram primeiro;
  primeiro.Set("VestrelNFe", "Porta_Console", std::to_string(porta));
  ASSERT_TRUE(primeiro.Start()) << primeiro.Output();
  ASSERT_NE(primeiro.Output().find("Console: http://127.0.0.1:" + std::to_string(porta) + "/"), std::string::npos)
      << primeiro.Output();
  orvo::testing::MonitorProgram segundo;
  segundo.Set("VestrelNFe", "Porta_Console", std::to_string(porta));
  ASSERT_TRUE(segundo.Start()) << segundo.Output();
  // The console's line reaches the output through the monitor's own writer, which may come after
  // the ready line: it is waited for.
  EXPECT_TRUE(segundo.WaitForOutput("Console desligado: Não foi possível abrir a porta " + std::to_string(porta) +
                                    " em 127.0.0.1: em uso pelo processo " + std::to_string(primeiro.Pid()) +
                                    " (orvo_monitor)",
                                    std::chrono::seconds(60)))
      << segundo.Output();
  EXPECT_EQ(segundo.Output().find("Console: http"), std::string::npos) << segundo.Output();
  // Every connection reaches the first monitor: its own code signs in, each time.
  const std::string segredo = orvo::rtl::Trim(ReadFileBytes(primeiro / "Console_Segredo.txt"));
  for (int vez = 0; vez < 10; ++vez) {
    httplib::Client cli("127.0.0.1", porta);
    auto r = cli.Post("/entrar", "segredo=" + segredo, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << vez;
    EXPECT_EQ(r->status, 303) << vez;
  }
  EXPECT_EQ(segundo.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  primeiro.Stop();

  if (geteuid() != 0) GTEST_SKIP() << "another account's program is played by a child that gives up root; not root here";
  int canal[2];
  ASSERT_EQ(pipe(canal), 0);
  const pid_t invasor = fork();
  ASSERT_GE(invasor, 0);
  if (invasor == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(64);
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    int sim = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    setsockopt(s, SOL_SOCKET, SO_REUSEPORT, &sim, sizeof sim);  // as a squatter would, to share it
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) _exit(65);
    (void)!write(canal[1], "x", 1);
    sleep(30);  // ended by the test sooner
    _exit(0);
  }
  close(canal[1]);
  char c;
  ASSERT_EQ(read(canal[0], &c, 1), 1);
  close(canal[0]);
  orvo::testing::MonitorProgram terceiro;
  terceiro.Set("VestrelNFe", "Porta_Console", std::to_string(porta));
  const bool iniciou = terceiro.Start();
  kill(invasor, SIGKILL);
  waitpid(invasor, nullptr, 0);
  ASSERT_TRUE(iniciou) << terceiro.Output();
  EXPECT_TRUE(terceiro.WaitForOutput("em uso pelo processo " + std::to_string(invasor), std::chrono::seconds(60)))
      << terceiro.Output();
  EXPECT_EQ(terceiro.Output().find("Console: http"), std::string::npos) << terceiro.Output();
}

}  // namespace
