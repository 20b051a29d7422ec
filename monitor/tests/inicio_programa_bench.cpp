// monitor/tests/inicio_programa_bench.cpp — how long the monitor program takes from being
// started in a new program folder to the answer of its first command, as a point-of-sale
// program sees it: the program started (no settings file: the defaults), the command
// "NFE.Ativo" written (under another name, then renamed to the command file) as soon as the
// program says it is waiting for commands, the time taken when the answer file is in place.
// Each start is followed, in the same round, by one of the reference program
// (orvo_inicio_referencia: the least a program answering that command with the same durable file
// steps does). Reported: the median start-to-answer time, the reference's and their ratio
// ("sobre_referencia", aim at most 2), the median time to "Aguardando comandos", the median stop
// (SIGTERM to the program's end, aim at most 10 ms) and the number of shared libraries the
// program has mapped once it answered. ORVO_MONITOR_PROGRAM names another build of the program
// to measure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

fs::path Programa() {
  if (const char* p = std::getenv("ORVO_MONITOR_PROGRAM"); p != nullptr && *p != '\0') return p;
  return fs::read_symlink("/proc/self/exe").parent_path() / "orvo_monitor";
}

fs::path Referencia() { return fs::read_symlink("/proc/self/exe").parent_path() / "orvo_inicio_referencia"; }

fs::path PastaNova() {
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvo-inicio-bench-XXXXXX";
  return mkdtemp(modelo.data());
}

// The shared libraries mapped by process `pid`.
int BibliotecasMapeadas(pid_t pid) {
  std::ifstream mapas("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> arquivos;
  std::string linha;
  while (std::getline(mapas, linha)) {
    const auto barra = linha.find('/');
    if (barra == std::string::npos) continue;
    const std::string arquivo = linha.substr(barra);
    if (arquivo.find(".so") != std::string::npos) arquivos.insert(arquivo);
  }
  return static_cast<int>(arquivos.size());
}

struct Partida {
  double ate_pronto_ms = 0;
  double ate_resposta_ms = 0;
  double parada_ms = 0;
  int bibliotecas = 0;
  std::string erro;
};

Partida UmaPartida(const fs::path& programa) {
  Partida p;
  const fs::path dir = PastaNova();
  const int vigia = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(vigia, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  int saida[2];
  if (pipe2(saida, O_CLOEXEC) != 0) {
    p.erro = "pipe";
    return p;
  }
  const std::string caminho = programa.string();
  char* argv[] = {const_cast<char*>(caminho.c_str()), nullptr};
  const auto inicio = Relogio::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    dup2(saida[1], STDOUT_FILENO);
    const int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, STDERR_FILENO);
    execv(argv[0], argv);
    _exit(127);
  }
  close(saida[1]);
  // The panel's lines until the program waits for commands.
  std::string lido;
  char bloco[4096];
  while (lido.find("Aguardando comandos") == std::string::npos) {
    const ssize_t n = read(saida[0], bloco, sizeof bloco);
    if (n <= 0) break;
    lido.append(bloco, static_cast<size_t>(n));
  }
  const auto pronto = Relogio::now();
  if (lido.find("Aguardando comandos") == std::string::npos) p.erro = "the program never waited for commands: " + lido;
  if (p.erro.empty()) {
    std::ofstream(dir / "ENTNFE.tmp") << "NFE.Ativo";
    fs::rename(dir / "ENTNFE.tmp", dir / "ENTNFE.TXT");
    const fs::path resposta = dir / "SAINFE.TXT";
    char eventos[4096];
    // (ten seconds without a change in the folder: no answer is coming)
    pollfd espera{vigia, POLLIN, 0};
    while (!fs::exists(resposta) && poll(&espera, 1, 10000) > 0) {
      if (read(vigia, eventos, sizeof eventos) < 0 && errno != EINTR) break;
    }
    const auto respondido = Relogio::now();
    std::ifstream arquivo(resposta, std::ios::binary);
    std::stringstream texto;
    texto << arquivo.rdbuf();
    if (texto.str() != "OK: Ativo\r\n") p.erro = "unexpected answer: " + texto.str();
    p.bibliotecas = BibliotecasMapeadas(pid);
    p.ate_pronto_ms = std::chrono::duration<double, std::milli>(pronto - inicio).count();
    p.ate_resposta_ms = std::chrono::duration<double, std::milli>(respondido - inicio).count();
  }
  const auto parar = Relogio::now();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  p.parada_ms = std::chrono::duration<double, std::milli>(Relogio::now() - parar).count();
  close(saida[0]);
  close(vigia);
  fs::remove_all(dir);
  return p;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void InicioAtePrimeiraResposta(benchmark::State& state) {
  const fs::path programa = Programa(), referencia = Referencia();
  for (const fs::path& p : {programa, referencia}) {
    if (!fs::exists(p)) {
      state.SkipWithError(("no program at " + p.string()).c_str());
      return;
    }
  }
  std::vector<double> ate_resposta, ate_pronto, paradas, da_referencia;
  int bibliotecas = 0;
  for (auto _ : state) {
    const Partida p = UmaPartida(programa);
    const Partida r = UmaPartida(referencia);
    for (const Partida* cada : {&p, &r}) {
      if (!cada->erro.empty()) {
        state.SkipWithError(cada->erro.c_str());
        return;
      }
    }
    state.SetIterationTime(p.ate_resposta_ms / 1000.0);
    ate_resposta.push_back(p.ate_resposta_ms);
    ate_pronto.push_back(p.ate_pronto_ms);
    paradas.push_back(p.parada_ms);
    da_referencia.push_back(r.ate_resposta_ms);
    bibliotecas = p.bibliotecas;
  }
  state.counters["mediana_ms"] = Mediana(ate_resposta);
  state.counters["referencia_ms"] = Mediana(da_referencia);
  if (Mediana(da_referencia) > 0) state.counters["sobre_referencia"] = Mediana(ate_resposta) / Mediana(da_referencia);
  state.counters["pronto_ms"] = Mediana(ate_pronto);
  state.counters["parada_ms"] = Mediana(paradas);
  state.counters["bibliotecas"] = bibliotecas;
}
BENCHMARK(InicioAtePrimeiraResposta)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace
