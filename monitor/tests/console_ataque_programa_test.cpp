// The real monitor program under attack by another account of the machine (a test account,
// made when missing, played by a child process that gives up root when this test runs as
// root): a flood of header lines, clients that trickle their heads or their bodies, a flood of
// connections, a flood of wrong access codes. The console's memory and descriptors stay
// bounded, its owner still signs in and the command intake still answers.
#include <arpa/inet.h>
#include <grp.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/web_server.h"
#include "tests/support/monitor_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the owner is promised under every attack: signed in within 1 s. The tests measure it and
// allow 1 s more for a loaded machine (eight test programs at once, the sanitized build); a
// sign-in slower than that fails, however long the client would have waited.
constexpr auto kDonoEntraEm = 1s;
constexpr auto kFolgaDaMaquina = 1s;

// The memory the console may keep after a flood of header lines: what the code holds for a
// connection cut off at the head's limit comes back, so the bound is a margin over the idle
// figure. Under AddressSanitizer freed blocks stay in its quarantine (capped for the monitor at
// kQuarentenaMiB by the test) and shadow memory grows with them, so the bound adds both.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kQuarentenaMiB = 16;
constexpr long kFolgaDeMemoriaKiB = (16 + kQuarentenaMiB + 8) * 1024;
#else
constexpr long kFolgaDeMemoriaKiB = 16 * 1024;
#endif

// The account the attacks are played by; made by the test when the machine lacks it.
constexpr const char* kContaHostil = "orvo-hostil";

// The hostile account's uid and gid; made first when missing (the test runs as root).
bool ContaHostil(uid_t& uid, gid_t& gid) {
  for (int vez = 0; vez < 2; ++vez) {
    if (const passwd* pw = getpwnam(kContaHostil)) {
      uid = pw->pw_uid;
      gid = pw->pw_gid;
      return uid != 0;
    }
    // Another test may be making it at the same moment: the lookup above decides.
    (void)!std::system((std::string("useradd --system --no-create-home --shell /usr/sbin/nologin ") + kContaHostil +
                        " >/dev/null 2>&1").c_str());
  }
  return false;
}

int Conectar(int porta) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  timeval limite{5, 0};
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(porta));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// What the process holds: its resident memory in KiB and its open descriptors.
long MemoriaKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string linha; std::getline(status, linha);)
    if (linha.starts_with("VmRSS:")) return std::stol(linha.substr(6));
  return -1;
}
long Descritores(pid_t pid) {
  std::error_code ec;
  long n = 0;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), fim; !ec && it != fim; it.increment(ec)) ++n;
  return n;
}

class AtaqueAoConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "another account is played by a child that gives up root; not root here";
    ASSERT_TRUE(ContaHostil(uid_hostil, gid_hostil)) << "the account " << kContaHostil << " could not be made";
#if defined(__SANITIZE_ADDRESS__)
    const char* opcoes = std::getenv("ASAN_OPTIONS");
    monitor.SetEnvironment("ASAN_OPTIONS", std::string(opcoes && *opcoes ? std::string(opcoes) + ":" : "") +
                                               "quarantine_size_mb=" + std::to_string(kQuarentenaMiB));
#endif
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    std::smatch m;
    const std::string saida = monitor.Output();
    ASSERT_TRUE(std::regex_search(saida, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/"))) << saida;
    porta = std::stoi(m[1].str());
  }
  void TearDown() override {
    if (atacante > 0) {
      kill(atacante, SIGKILL);
      waitpid(atacante, nullptr, 0);
    }
    if (do_atacante >= 0) close(do_atacante);
  }
  // Starts the attack in a child of another account, with that many descriptors of its own;
  // `pronto` is written to once the attack is under way (and may be written to again at each of
  // the attack's rounds). The child ends by itself within its own bound.
  void Atacar(const std::function<void(int pronto)>& ataque, rlim_t descritores = 4096,
              std::chrono::milliseconds comeca_em = kAtaqueComecaEm) {
    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    atacante = fork();
    ASSERT_GE(atacante, 0);
    if (atacante == 0) {
      close(canal[0]);
      rlimit r{descritores, descritores};
      setrlimit(RLIMIT_NOFILE, &r);
      if (setgroups(0, nullptr) != 0 || setgid(gid_hostil) != 0 || setuid(uid_hostil) != 0 || getuid() == 0) _exit(64);
      ataque(canal[1]);
      _exit(0);
    }
    close(canal[1]);
    do_atacante = canal[0];
    ASSERT_TRUE(DoAtacante(comeca_em)) << "the attack did not get under way within "
                                       << std::chrono::duration_cast<std::chrono::seconds>(comeca_em).count() << " s";
  }
  // Whether the attacker wrote its next byte (it is under way, or it ended one more round of its
  // attack) within `limite`.
  bool DoAtacante(std::chrono::milliseconds limite) {
    pollfd p{do_atacante, POLLIN, 0};
    char c;
    return poll(&p, 1, static_cast<int>(limite.count())) == 1 && read(do_atacante, &c, 1) == 1;
  }
  // The attacker's exit code once it ended by itself, within its own bound and the machine's
  // margin; -1 (and the child killed) when it did not.
  int FimDoAtaque(std::chrono::seconds limite = 60s) {
    int status = 0;
    const auto fim = std::chrono::steady_clock::now() + limite;
    pid_t terminou = 0;
    while ((terminou = waitpid(atacante, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < fim)
      std::this_thread::sleep_for(20ms);
    if (terminou != atacante) {
      ADD_FAILURE() << "the attack did not end within " << limite.count() << " s";
      kill(atacante, SIGKILL);
      waitpid(atacante, nullptr, 0);
      atacante = -1;
      return -1;
    }
    atacante = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The sign-in page, as the owner's browser first gets it.
  int PaginaDoDono() const {
    httplib::Client cli("127.0.0.1", porta);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(5);
    auto r = cli.Get("/");
    return r && r->body.find("Acesso ao monitor") != std::string::npos ? r->status : -1;
  }

  // The owner signing in with the right access code, as the browser's form sends it: whether
  // the console let it in (a redirect with the session's cookie) within kDonoEntraEm and the
  // machine's margin, with the time it took.
  ::testing::AssertionResult DonoEntra() const {
    std::string segredo = orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt");
    while (!segredo.empty() && (segredo.back() == '\n' || segredo.back() == '\r')) segredo.pop_back();
    const auto inicio = std::chrono::steady_clock::now();
    httplib::Client cli("127.0.0.1", porta);
    cli.set_connection_timeout(5);
    cli.set_read_timeout(5);
    auto r = cli.Post("/entrar", "segredo=" + segredo + "&pagina=%2F", "application/x-www-form-urlencoded");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    if (!r || r->status != 303 || !r->has_header("Set-Cookie"))
      return ::testing::AssertionFailure() << "not signed in (" << (r ? std::to_string(r->status) : "no answer") << ") after "
                                           << ms.count() << " ms";
    if (ms > kDonoEntraEm + kFolgaDaMaquina)
      return ::testing::AssertionFailure() << "signed in after " << ms.count() << " ms";
    return ::testing::AssertionSuccess() << ms.count() << " ms";
  }

  // A wrong access code of the right length as the sign-in form sends it, a whole request.
  std::string PalpiteErrado() const {
    const std::string segredo = orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt");
    const std::string errado = "segredo=" + std::string(segredo.size() > 1 ? segredo.size() - 1 : 8, '0');
    return "POST /entrar HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(porta) +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(errado.size()) +
           "\r\n\r\n" + errado;
  }

  // How long an attack may take to be under way on a loaded machine.
  static constexpr std::chrono::milliseconds kAtaqueComecaEm{15000};

  orvo::testing::MonitorProgram monitor;
  int porta = 0;
  pid_t atacante = -1;
  int do_atacante = -1;  // what the attacker writes: under way, then its rounds
  uid_t uid_hostil = 0;
  gid_t gid_hostil = 0;
};

// 64 MiB of 8 KB header lines over connection after connection: each connection is cut off
// at the head's limit, and the monitor's memory comes back to its idle figure.
TEST_F(AtaqueAoConsole, HeaderFloodIsBoundedInMemory) {
  const long antes = MemoriaKiB(monitor.Pid());
  ASSERT_GT(antes, 0);
  const int p = porta;
  Atacar([p](int pronto) {
    (void)!write(pronto, "x", 1);
    const std::string linha = "X-Inundacao: " + std::string(8000, 'a') + "\r\n";
    size_t total = 0;
    for (int conexao = 0; conexao < 10000 && total < (64u << 20); ++conexao) {
      const int s = Conectar(p);
      if (s < 0) continue;
      const std::string inicio = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(p) + "\r\n";
      send(s, inicio.data(), inicio.size(), MSG_NOSIGNAL);
      for (int i = 0; i < 100000; ++i) {
        const ssize_t n = send(s, linha.data(), linha.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        total += static_cast<size_t>(n);
      }
      close(s);
    }
  });
  EXPECT_EQ(FimDoAtaque(), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(PaginaDoDono(), 401);
  const long depois = MemoriaKiB(monitor.Pid());
  EXPECT_LT(depois, antes + kFolgaDeMemoriaKiB) << "idle " << antes << " KiB, after the flood " << depois << " KiB";
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
}

// Sixty clients sending a header line every 2 s do not keep the owner's page from loading.
TEST_F(AtaqueAoConsole, SlowClientsDoNotKeepTheOwnersPageAway) {
  const int p = porta;
  Atacar([p](int pronto) {
    std::vector<int> lentas;
    for (int i = 0; i < 60; ++i) lentas.push_back(Conectar(p));
    (void)!write(pronto, "x", 1);
    for (int passo = 0; passo < 10; ++passo) {  // 20 s at most
      for (int& s : lentas) {
        if (s < 0) s = Conectar(p);
        const std::string linha = passo == 0 ? "GET / HTTP/1.1\r\n" : "X-Lento: a\r\n";
        if (s >= 0 && send(s, linha.data(), linha.size(), MSG_NOSIGNAL) <= 0) {
          close(s);
          s = -1;
        }
      }
      std::this_thread::sleep_for(2s);
    }
  });
  for (int vez = 0; vez < 3; ++vez) {
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(PaginaDoDono(), 401) << vez;
  }
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
}

// 1,500 connections held open with half a head: the monitor holds a few dozen of them at
// most, the command intake answers and the owner's page loads while they wait.
TEST_F(AtaqueAoConsole, ConnectionFloodLeavesTheIntakeAndThePageServed) {
  // The monitor takes descriptors up to its hard limit.
  std::ifstream limites("/proc/" + std::to_string(monitor.Pid()) + "/limits");
  std::string linha;
  while (std::getline(limites, linha) && !linha.starts_with("Max open files")) {
  }
  std::istringstream campos(linha.substr(std::string("Max open files").size()));
  std::string suave, rigido;
  campos >> suave >> rigido;
  EXPECT_EQ(suave, rigido) << linha;
  const long antes = Descritores(monitor.Pid());
  const int p = porta;
  Atacar([p](int pronto) {
    std::vector<int> conexoes;
    for (int i = 0; i < 1500; ++i) {
      const int s = Conectar(p);
      if (s < 0) continue;
      send(s, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
      conexoes.push_back(s);
    }
    (void)!write(pronto, "x", 1);
    std::this_thread::sleep_for(20s);  // ended sooner by the test
  });
  const long durante = Descritores(monitor.Pid());
  EXPECT_LT(durante, antes + 64) << "before " << antes << ", during the flood " << durante;
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(PaginaDoDono(), 401);
}

// Forty clients that send a whole sign-in head and then its body a byte every half second
// (coming back whenever they are dropped), and forty threads guessing the access code as fast
// as they are answered: at most eight wrong codes are judged a second (the attacker counts the
// refusals it got; 8.5 a second allowed for the rounding of the first and last), the owner's
// right code still signs in within its second at each of ten tries, and the command intake
// answers.
TEST_F(AtaqueAoConsole, SlowBodiesAndAFloodOfWrongCodesNeverKeepTheOwnerOut) {
  const int p = porta;
  const std::string segredo = orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt");
  ASSERT_GT(segredo.size(), 1u);
  Atacar([p, tamanho = segredo.size() - 1](int pronto) {
    const auto fim = std::chrono::steady_clock::now() + 25s;
    const std::string host = "Host: 127.0.0.1:" + std::to_string(p) + "\r\n";
    const std::string lento = "POST /entrar HTTP/1.1\r\n" + host +
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\n";
    const std::string errado = "segredo=" + std::string(tamanho, '0');
    const std::string palpite = "POST /entrar HTTP/1.1\r\n" + host +
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(errado.size()) + "\r\n\r\n" + errado;
    std::atomic<bool> parar{false};
    std::atomic<int> recusados{0};
    // The guessers whose first guess went out: the attack is under way once all have.
    std::atomic<int> lancados{0};
    const auto comeco = std::chrono::steady_clock::now();
    std::vector<std::thread> palpiteiros;
    for (int i = 0; i < 40; ++i)
      palpiteiros.emplace_back([&] {
        bool primeiro = true;
        while (!parar) {
          const int s = Conectar(p);
          if (s < 0) continue;
          timeval limite{30, 0};
          setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
          if (send(s, palpite.data(), palpite.size(), MSG_NOSIGNAL) > 0 && primeiro) {
            primeiro = false;
            ++lancados;
          }
          std::string resposta;
          char buf[4096];
          for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) resposta.append(buf, static_cast<size_t>(n));
          if (resposta.starts_with("HTTP/1.1 403")) ++recusados;
          close(s);
        }
      });
    std::vector<int> lentas(40, -1);
    std::vector<bool> com_cabecalho(lentas.size(), false);
    bool avisado = false;
    while (std::chrono::steady_clock::now() < fim) {
      for (size_t i = 0; i < lentas.size(); ++i) {
        int& s = lentas[i];
        if (s < 0 && (s = Conectar(p)) >= 0) {
          if (send(s, lento.data(), lento.size(), MSG_NOSIGNAL) <= 0) {
            close(s);
            s = -1;
          } else {
            com_cabecalho[i] = true;
          }
        } else if (s >= 0 && send(s, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) <= 0) {
          close(s);
          s = -1;
        }
      }
      // Under way once every slow client sent its head and every guesser its first guess; then a
      // byte at the end of each round, which the owner's tries are paced by.
      const bool todas = std::all_of(com_cabecalho.begin(), com_cabecalho.end(), [](bool c) { return c; });
      if (avisado || (todas && lancados == 40)) {
        (void)!write(pronto, "x", 1);
        avisado = true;
      }
      std::this_thread::sleep_for(500ms);
    }
    parar = true;
    for (auto& t : palpiteiros) t.join();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - comeco).count();
    if (recusados == 0) _exit(2);
    if (recusados > 8.5 * segundos) _exit(3);
  });
  // A try every two of the attack's rounds (about a second), while the attack goes on however
  // slowly the machine runs it.
  for (int vez = 0; vez < 10; ++vez) {
    for (int rodada = 0; rodada < 2; ++rodada)
      ASSERT_TRUE(DoAtacante(10s)) << "the attack ended no round within 10 s before try " << vez;
    EXPECT_TRUE(DonoEntra()) << "try " << vez;
  }
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  // 2: no wrong code was judged at all; 3: more than eight a second were.
  EXPECT_EQ(FimDoAtaque(), 0);
}

// With the console's connections all taken by half-sent heads but one, a wrong code on the last
// and a new connection after it: the new one makes room by an unfinished head, never by the held
// answer, so the guess gets its refusal no sooner than the pause after it was sent (never a
// closed connection that would tell it from a right code at once), and the owner signs in
// meanwhile within its second.
TEST_F(AtaqueAoConsole, AWrongCodeAlwaysCostsItsPauseWhateverConnectionsCome) {
  const int p = porta;
  Atacar([p](int pronto) {
    std::vector<int> meias;
    for (int i = 0; i < 31; ++i) {
      const int s = Conectar(p);
      if (s >= 0 && send(s, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL) > 0) meias.push_back(s);
    }
    (void)!write(pronto, "x", 1);
    std::this_thread::sleep_for(4s);  // ended sooner by the test
  });
  std::this_thread::sleep_for(200ms);
  const std::string segredo = orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt");
  const std::string errado = "segredo=" + std::string(segredo.size() > 1 ? segredo.size() - 1 : 8, '0');
  const std::string palpite = "POST /entrar HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(p) +
                              "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(errado.size()) + "\r\n\r\n" + errado;
  const int s = Conectar(p);
  ASSERT_GE(s, 0);
  timeval limite{10, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
  const auto enviado = std::chrono::steady_clock::now();
  ASSERT_EQ(send(s, palpite.data(), palpite.size(), MSG_NOSIGNAL), static_cast<ssize_t>(palpite.size()));
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(DonoEntra());
  std::string resposta;
  char buf[4096];
  for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) resposta.append(buf, static_cast<size_t>(n));
  const auto passado = std::chrono::steady_clock::now() - enviado;
  close(s);
  EXPECT_TRUE(resposta.starts_with("HTTP/1.1 403")) << (resposta.empty() ? "closed without an answer" : resposta);
  EXPECT_GE(passado, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(passado).count() << " ms";
}

// The monitor's descriptors, looked at every 10 ms while this lives: the most seen.
class PicoDeDescritores {
 public:
  explicit PicoDeDescritores(pid_t pid)
      : FMedidor([this, pid] {
          while (!FFim) {
            FPico = std::max(FPico.load(), Descritores(pid));
            std::this_thread::sleep_for(10ms);
          }
        }) {}
  ~PicoDeDescritores() {
    FFim = true;
    FMedidor.join();
  }
  long Pico() const { return FPico; }

 private:
  std::atomic<bool> FFim{false};
  std::atomic<long> FPico{0};
  std::thread FMedidor;  // last: it starts once the rest is there
};

// Another account's whole wrong codes, never read: a burst of `rajada` as fast as they go (for
// 60 s at most), then `por_segundo` a second, a byte on `pronto` after each second's, until the
// test closes its end. Exit code 2: fewer than half the burst's connections were made.
std::function<void(int)> PalpitesNaoLidos(int porta, std::string palpite, int rajada, int por_segundo) {
  return [=](int pronto) {
    signal(SIGPIPE, SIG_IGN);  // the test closes its end once it has seen enough
    std::vector<int> guardadas;
    auto palpitar = [&] {
      const int s = Conectar(porta);
      if (s >= 0 && send(s, palpite.data(), palpite.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(palpite.size()))
        guardadas.push_back(s);
      else if (s >= 0)
        close(s);
    };
    const auto fim_da_rajada = std::chrono::steady_clock::now() + 60s;
    for (int i = 0; i < rajada && std::chrono::steady_clock::now() < fim_da_rajada; ++i) palpitar();
    if (guardadas.size() < static_cast<size_t>(rajada) / 2) _exit(2);
    for (int rodada = 0; rodada < 300 && write(pronto, "x", 1) == 1; ++rodada)
      for (int i = 0; i < por_segundo; ++i) {
        palpitar();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / por_segundo));
      }
    _exit(0);
  };
}
constexpr rlim_t DescritoresDosPalpites(int rajada, int por_segundo) { return rajada + 300 * por_segundo + 64; }

// Wrong access codes sent whole by another account and never read: a burst several times the
// monitor's descriptors (its limit lowered here to 1,024, so that 5,000 codes are five times
// over), then 30 a second. The console holds its bound of descriptors at most; at each of ten
// probes the owner signs in within its second, the command intake answers NFE.Ativo within its
// second, and the owner's own mistyped code is answered 403 after its pause, not behind the
// other account's guesses. Within 2 s of the attacker's exit the monitor is back within 50
// descriptors of its idle figure.
TEST_F(AtaqueAoConsole, UnreadWrongCodesNeverTakeTheMonitorsDescriptors) {
  constexpr rlim_t kLimite = 1024;
  constexpr int kRajada = 5000;
  constexpr int kPorSegundo = 30;
  const rlimit limite{kLimite, kLimite};
  ASSERT_EQ(prlimit(monitor.Pid(), RLIMIT_NOFILE, &limite, nullptr), 0) << std::strerror(errno);
  const long ocioso = Descritores(monitor.Pid());
  ASSERT_GT(ocioso, 0);
  long pico = 0;
  long agora = 0;
  std::chrono::milliseconds de_volta{};
  {
    const PicoDeDescritores medidor(monitor.Pid());
    const std::string errado = PalpiteErrado();
    Atacar(PalpitesNaoLidos(porta, errado, kRajada, kPorSegundo), DescritoresDosPalpites(kRajada, kPorSegundo), 90s);
    for (int vez = 0; vez < 10; ++vez) {
      ASSERT_TRUE(DoAtacante(10s)) << "the attack ended no round within 10 s before probe " << vez;
      // The owner's own mistyped code, its answer read as its browser reads it.
      const int s = Conectar(porta);
      ASSERT_GE(s, 0);
      const auto enviado = std::chrono::steady_clock::now();
      ASSERT_EQ(send(s, errado.data(), errado.size(), MSG_NOSIGNAL), static_cast<ssize_t>(errado.size()));
      std::string recusa;
      std::chrono::steady_clock::duration recusada_em{};
      std::thread leitor([&] {
        timeval espera{10, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
        char buf[4096];
        for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) {
          if (recusa.empty()) recusada_em = std::chrono::steady_clock::now() - enviado;
          recusa.append(buf, static_cast<size_t>(n));
        }
        close(s);
      });
      EXPECT_TRUE(DonoEntra()) << "probe " << vez;
      const orvo::testing::CommandExchange ativo = monitor.Run("NFE.Ativo", "_9", kDonoEntraEm + kFolgaDaMaquina);
      EXPECT_EQ(ativo.Answer, "OK: Ativo\r\n") << "probe " << vez << ": " << ativo.Problem;
      leitor.join();
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(recusada_em).count();
      EXPECT_TRUE(recusa.starts_with("HTTP/1.1 403"))
          << "probe " << vez << ": " << (recusa.empty() ? "closed without an answer" : recusa.substr(0, 40));
      EXPECT_GE(recusada_em, 1s) << "probe " << vez << ": " << ms << " ms";
      EXPECT_LE(recusada_em, 2s + kFolgaDaMaquina) << "probe " << vez << ": " << ms << " ms";
    }
    // The attacker sees its end closed at its next round and exits.
    close(do_atacante);
    do_atacante = -1;
    EXPECT_EQ(FimDoAtaque(), 0) << "2: fewer than half the burst's connections were made";
    const auto saiu = std::chrono::steady_clock::now();
    while ((agora = Descritores(monitor.Pid())) > ocioso + 50 && std::chrono::steady_clock::now() - saiu < 2s + kFolgaDaMaquina)
      std::this_thread::sleep_for(10ms);
    de_volta = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - saiu);
    pico = medidor.Pico();
  }
  EXPECT_LE(pico - ocioso, static_cast<long>(orvo::web::kMaxDescriptors)) << "idle " << ocioso << ", at most " << pico;
  EXPECT_LE(agora, ocioso + 50) << "idle " << ocioso << ", " << de_volta.count() << " ms after the attacker's exit " << agora;
  EXPECT_LE(de_volta, 2s + kFolgaDaMaquina) << de_volta.count() << " ms";
  EXPECT_EQ(monitor.Log().find("abertos demais"), std::string::npos) << monitor.Log();
  std::cout << "descriptors: idle " << ocioso << ", at most " << pico << ", " << agora << " " << de_volta.count()
            << " ms after the attacker's exit\n";
}

// A monitor nearly out of descriptors (its limit lowered here to 72, where the console's bound
// does not fit beside what the monitor holds idle): the console takes none of the last quarter
// of the limit, whatever another account sends, so the command intake answers and never
// refuses a command file for want of descriptors.
TEST_F(AtaqueAoConsole, TheConsoleNeverTakesTheMonitorsReserveOfDescriptors) {
  constexpr rlim_t kLimite = 72;
  const rlimit limite{kLimite, kLimite};
  ASSERT_EQ(prlimit(monitor.Pid(), RLIMIT_NOFILE, &limite, nullptr), 0) << std::strerror(errno);
  ASSERT_GT(Descritores(monitor.Pid()) + static_cast<long>(orvo::web::kMaxDescriptors), static_cast<long>(kLimite))
      << "the case needs a limit the console's bound does not fit under";
  long pico = 0;
  {
    const PicoDeDescritores medidor(monitor.Pid());
    Atacar(PalpitesNaoLidos(porta, PalpiteErrado(), 1000, 30), DescritoresDosPalpites(1000, 30), 90s);
    for (int vez = 0; vez < 3; ++vez) {
      ASSERT_TRUE(DoAtacante(10s)) << "the attack ended no round within 10 s before try " << vez;
      const orvo::testing::CommandExchange ativo = monitor.Run("NFE.Ativo", "_9", kDonoEntraEm + kFolgaDaMaquina);
      EXPECT_EQ(ativo.Answer, "OK: Ativo\r\n") << "try " << vez << ": " << ativo.Problem;
    }
    close(do_atacante);
    do_atacante = -1;
    EXPECT_EQ(FimDoAtaque(), 0) << "2: fewer than half the burst's connections were made";
    pico = medidor.Pico();
  }
  // The console's own below the last quarter; a descriptor it is given there and lets go at once
  // and the intake's files of the moment come on top.
  EXPECT_LE(pico, static_cast<long>(kLimite - kLimite / 4) + 4) << "at most " << pico << " of " << kLimite;
  EXPECT_EQ(monitor.Log().find("abertos demais"), std::string::npos) << monitor.Log();
}

}  // namespace
