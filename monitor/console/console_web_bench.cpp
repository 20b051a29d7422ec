// monitor/console/console_web_bench.cpp — how fast each panel of the console is served, and
// the resident memory of the idle monitor program with its console on.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "monitor/console/console_web.h"
#include "monitor/console/paineis_console.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo::monitor;

constexpr const char* kIni = "[VestrelNFe]\r\nModo_TXT=1\r\nModo_TCP=0\r\nMonitorarPasta=0\r\nIntervalo=50\r\n";

fs::path PastaTemporaria() {
  char modelo[] = "/tmp/orvo-console-bench-XXXXXX";
  return mkdtemp(modelo);
}

void BM_PainelServido(benchmark::State& state) {
  const fs::path dir = PastaTemporaria();
  DefinirPastaDoPrograma(dir.string());
  std::ofstream(dir / "Vestrel_DFe.ini", std::ios::binary) << kIni;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  monitor.VigiarPasta = false;
  monitor.FormCreate();
  monitor.DoOrvoTimer();
  TConsoleWeb console(monitor, loop);
  const int porta = console.Iniciar(0);
  std::thread laco([&] { loop.Run(); });
  const auto& painel = PaineisConsole().at(static_cast<size_t>(state.range(0)));
  state.SetLabel(painel.Titulo);
  httplib::Client cli("127.0.0.1", porta);
  cli.set_keep_alive(true);
  const auto entrada = cli.Post("/entrar", "segredo=" + console.Segredo(), "application/x-www-form-urlencoded");
  const httplib::Headers sessao = {
      {"Cookie", entrada ? entrada->get_header_value("Set-Cookie").substr(0, entrada->get_header_value("Set-Cookie").find(';')) : ""}};
  for (auto _ : state) {
    auto res = cli.Get(std::string("/painel/") + painel.Id, sessao);
    if (!res || res->status != 200) state.SkipWithError("panel not served");
    benchmark::DoNotOptimize(res->body.size());
  }
  loop.Terminate();
  laco.join();
  console.Parar();
  fs::remove_all(dir);
}
BENCHMARK(BM_PainelServido)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

long RssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string linha;
  while (std::getline(status, linha))
    if (linha.rfind("VmRSS:", 0) == 0) return std::stol(linha.substr(6));
  return -1;
}

// The monitor program beside this benchmark, idle in a program folder of its own with its
// console on, measured after its first tick and one page served, before any document.
void BM_MemoriaOciosaComConsole(benchmark::State& state) {
  const fs::path programa = fs::read_symlink("/proc/self/exe").parent_path() / "orvo_monitor";
  const fs::path dir = PastaTemporaria();
  std::ofstream(dir / "Vestrel_DFe.ini", std::ios::binary) << kIni << "Porta_Console=0\r\n";
  // A free port chosen here: the program's own choice of port is not printed to us.
  // (A socket bound to port 0, its number read and the socket closed, so the port is free again.)
  int porta = 0;
  {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
      porta = ntohs(endereco.sin_port);
    if (s >= 0) close(s);
  }
  std::ofstream(dir / "Vestrel_DFe.ini", std::ios::binary)
      << kIni << "Porta_Console=" << porta << "\r\n";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    freopen("/dev/null", "w", stdout);
    execl(programa.c_str(), programa.c_str(), nullptr);
    _exit(127);
  }
  httplib::Client cli("127.0.0.1", porta);
  // A console that never answers ends the wait in seconds, not in the client's default minutes.
  cli.set_connection_timeout(2);
  cli.set_read_timeout(2);
  bool servido = false;
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!servido && std::chrono::steady_clock::now() < prazo) {
    // Signed in with the access code the program keeps in its folder, then one page.
    std::ifstream arquivo(dir / kArquivoSegredoConsole);
    std::string segredo;
    arquivo >> segredo;
    auto entrada = cli.Post("/entrar", "segredo=" + segredo, "application/x-www-form-urlencoded");
    const std::string cookie = entrada ? entrada->get_header_value("Set-Cookie") : "";
    auto res = cli.Get("/painel/pComandos", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
    servido = res && res->status == 200;
    if (!servido) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!servido) state.SkipWithError("the monitor's console did not answer");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  long rss = 0;
  for (auto _ : state) rss = RssKiB(pid);
  state.counters["RSS_MiB"] = static_cast<double>(rss) / 1024.0;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  fs::remove_all(dir);
}
BENCHMARK(BM_MemoriaOciosaComConsole)->Iterations(1);

}  // namespace
