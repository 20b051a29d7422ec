// monitor/tests/inicio_programa_bench.cpp — the monitor program as a point-of-sale program
// meets it, beside a small C program that answers the same command with the same durable
// file steps (orvo_inicio_referencia), measured in the same rounds.
//
// InicioAtePrimeiraResposta: from the program started in a new program folder (its settings
// file holds only the console's port, 0: any free one, so that runs side by side never share
// one) to the answer of its first command, "NFE.Ativo", written (under another name, then
// renamed to the command file) as soon as the program says it is waiting for commands. Each
// start is followed, in the same round, by one of the reference. Then the console's page is
// opened once (its server starts with its first client) and the stop measured: SIGTERM to the
// program's end. Reported: the median start-to-answer time, the reference's and their ratio
// ("sobre_referencia", aim at most 2, "meta_sobre_referencia"), the median time to "Aguardando
// comandos", the median stop ("parada_ms", aim at most 10 ms, "meta_parada_ms"), and the
// shared libraries and threads the program has once it answered.
//
// AtivoComoOsTerminais: both programs started once, each answers one command first; then
// "NFE.Ativo" is sent to each in turn, timed from the rename to the answer file in place.
// Reported: both medians and their ratio ("sobre_referencia", aim at most 1.2).
//
// ORVO_MONITOR_PROGRAM names another build of the program to measure.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

double Ms(Relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

fs::path Programa() {
  if (const char* p = std::getenv("ORVO_MONITOR_PROGRAM"); p != nullptr && *p != '\0') return p;
  return fs::read_symlink("/proc/self/exe").parent_path() / "orvo_monitor";
}

fs::path Referencia() { return fs::read_symlink("/proc/self/exe").parent_path() / "orvo_inicio_referencia"; }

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

int Threads(pid_t pid) {
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/task", ec), fim; !ec && it != fim; it.increment(ec)) ++n;
  return n;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One program running in a new program folder of its own, spoken to through the command file.
class ProgramaEmPasta {
 public:
  explicit ProgramaEmPasta(const fs::path& programa) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvo-inicio-bench-XXXXXX";
    FPasta = mkdtemp(modelo.data());
    std::ofstream(FPasta / "Vestrel_DFe.ini") << "[VestrelNFe]\r\nPorta_Console=0\r\n";
    FVigia = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(FVigia, FPasta.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    int saida[2];
    if (pipe2(saida, O_CLOEXEC) != 0) {
      FErro = "pipe";
      return;
    }
    const std::string caminho = programa.string();
    char* argv[] = {const_cast<char*>(caminho.c_str()), nullptr};
    const auto inicio = Relogio::now();
    FPid = fork();
    if (FPid == 0) {
      if (chdir(FPasta.c_str()) != 0) _exit(127);
      dup2(saida[1], STDOUT_FILENO);
      const int nulo = open("/dev/null", O_WRONLY);
      dup2(nulo, STDERR_FILENO);
      execv(argv[0], argv);
      _exit(127);
    }
    close(saida[1]);
    FSaida = saida[0];
    // The panel's lines until the program waits for commands.
    char bloco[4096];
    while (FLido.find("Aguardando comandos") == std::string::npos) {
      const ssize_t n = read(FSaida, bloco, sizeof bloco);
      if (n <= 0) break;
      FLido.append(bloco, static_cast<size_t>(n));
    }
    FProntoMs = Ms(Relogio::now() - inicio);
    fcntl(FSaida, F_SETFL, O_NONBLOCK);
    if (FLido.find("Aguardando comandos") == std::string::npos) FErro = "the program never waited for commands: " + FLido;
    FInicio = inicio;
  }
  ~ProgramaEmPasta() {
    Parar();
    if (FSaida >= 0) close(FSaida);
    if (FVigia >= 0) close(FVigia);
    fs::remove_all(FPasta);
  }
  ProgramaEmPasta(const ProgramaEmPasta&) = delete;
  ProgramaEmPasta& operator=(const ProgramaEmPasta&) = delete;

  const std::string& Erro() const { return FErro; }
  pid_t Pid() const { return FPid; }
  double ProntoMs() const { return FProntoMs; }
  Relogio::time_point Inicio() const { return FInicio; }

  // Sends "NFE.Ativo" and waits for its answer; the moment the answer was in place (an error
  // is kept when the answer is wrong or never comes).
  Relogio::time_point Ativo() {
    std::ofstream(FPasta / "ENTNFE.tmp") << "NFE.Ativo";
    const fs::path resposta = FPasta / "SAINFE.TXT";
    fs::rename(FPasta / "ENTNFE.tmp", FPasta / "ENTNFE.TXT");
    // (ten seconds without a change in the folder: no answer is coming)
    while (!fs::exists(resposta)) {
      pollfd espera[2] = {{FVigia, POLLIN, 0}, {FSaida, POLLIN, 0}};
      if (poll(espera, 2, 10000) <= 0) break;
      Drenar();
    }
    const auto respondido = Relogio::now();
    std::ifstream arquivo(resposta, std::ios::binary);
    std::stringstream texto;
    texto << arquivo.rdbuf();
    arquivo.close();
    if (texto.str() != "OK: Ativo\r\n" && FErro.empty()) FErro = "unexpected answer: " + texto.str();
    fs::remove(resposta);
    return respondido;
  }

  // Opens the console's page once, as a browser does: its server starts with its first client.
  void AbrirConsole() {
    std::smatch m;
    if (!std::regex_search(FLido, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/"))) {
      FErro = "no console: " + FLido;
      return;
    }
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    const std::string porta = m[1].str();
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(porta)));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    std::string lido;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      const std::string pedido = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + porta + "\r\nConnection: close\r\n\r\n";
      (void)!write(s, pedido.data(), pedido.size());
      char bloco[4096];
      for (ssize_t n; (n = read(s, bloco, sizeof bloco)) > 0;) lido.append(bloco, static_cast<size_t>(n));
    }
    close(s);
    // (the sign-in page, 401 without the access code)
    if (!lido.starts_with("HTTP/1.1 401")) FErro = "the console did not answer: " + lido.substr(0, 200);
  }

  // SIGTERM to the program's end, in milliseconds.
  double Parar() {
    if (FPid <= 0) return 0;
    const auto parar = Relogio::now();
    kill(FPid, SIGTERM);
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = -1;
    return Ms(Relogio::now() - parar);
  }

 private:
  // The panel's lines the program writes meanwhile, read so that its output never fills.
  void Drenar() {
    char bloco[4096];
    while (read(FSaida, bloco, sizeof bloco) > 0) {
    }
    while (read(FVigia, bloco, sizeof bloco) > 0) {
    }
  }

  fs::path FPasta;
  int FVigia = -1;
  int FSaida = -1;
  pid_t FPid = -1;
  std::string FLido;
  std::string FErro;
  double FProntoMs = 0;
  Relogio::time_point FInicio;
};

bool ProgramasPresentes(benchmark::State& state) {
  for (const fs::path& p : {Programa(), Referencia()}) {
    if (!fs::exists(p)) {
      state.SkipWithError(("no program at " + p.string()).c_str());
      return false;
    }
  }
  return true;
}

// False, with the benchmark ended on the first error of the programs, when one has one.
bool SemErro(benchmark::State& state, std::initializer_list<const ProgramaEmPasta*> programas) {
  for (const ProgramaEmPasta* cada : programas) {
    if (!cada->Erro().empty()) {
      state.SkipWithError(cada->Erro().c_str());
      return false;
    }
  }
  return true;
}

// The round's time of the program, and both medians with their ratio and its aim.
void Registrar(benchmark::State& state, double programa_ms, double referencia_ms, std::vector<double>& programa,
               std::vector<double>& referencia) {
  state.SetIterationTime(programa_ms / 1000.0);
  programa.push_back(programa_ms);
  referencia.push_back(referencia_ms);
}
void RelatarContraReferencia(benchmark::State& state, const std::vector<double>& programa,
                             const std::vector<double>& referencia, double meta) {
  state.counters["mediana_ms"] = Mediana(programa);
  state.counters["referencia_ms"] = Mediana(referencia);
  if (Mediana(referencia) > 0) state.counters["sobre_referencia"] = Mediana(programa) / Mediana(referencia);
  state.counters["meta_sobre_referencia"] = meta;
}

void InicioAtePrimeiraResposta(benchmark::State& state) {
  if (!ProgramasPresentes(state)) return;
  std::vector<double> ate_resposta, ate_pronto, paradas, da_referencia;
  int bibliotecas = 0, threads = 0;
  for (auto _ : state) {
    double resposta_ms = 0;
    {
      ProgramaEmPasta p(Programa());
      if (p.Erro().empty()) resposta_ms = Ms(p.Ativo() - p.Inicio());
      bibliotecas = BibliotecasMapeadas(p.Pid());
      threads = Threads(p.Pid());
      if (p.Erro().empty()) p.AbrirConsole();
      if (!SemErro(state, {&p})) return;
      ate_pronto.push_back(p.ProntoMs());
      paradas.push_back(p.Parar());
    }
    ProgramaEmPasta r(Referencia());
    const double referencia_ms = r.Erro().empty() ? Ms(r.Ativo() - r.Inicio()) : 0;
    if (!SemErro(state, {&r})) return;
    Registrar(state, resposta_ms, referencia_ms, ate_resposta, da_referencia);
  }
  RelatarContraReferencia(state, ate_resposta, da_referencia, 2);
  state.counters["meta_mediana_ms"] = 100;
  state.counters["pronto_ms"] = Mediana(ate_pronto);
  state.counters["parada_ms"] = Mediana(paradas);
  state.counters["meta_parada_ms"] = 10;
  state.counters["bibliotecas"] = bibliotecas;
  state.counters["threads"] = threads;
}
BENCHMARK(InicioAtePrimeiraResposta)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

void AtivoComoOsTerminais(benchmark::State& state) {
  if (!ProgramasPresentes(state)) return;
  ProgramaEmPasta p(Programa()), r(Referencia());
  // The first command of a run opens the command log and what it keeps open: not measured.
  p.Ativo();
  r.Ativo();
  std::vector<double> do_programa, da_referencia;
  for (auto _ : state) {
    auto inicio = Relogio::now();
    const double programa_ms = Ms(p.Ativo() - inicio);
    inicio = Relogio::now();
    const double referencia_ms = Ms(r.Ativo() - inicio);
    if (!SemErro(state, {&p, &r})) return;
    Registrar(state, programa_ms, referencia_ms, do_programa, da_referencia);
  }
  RelatarContraReferencia(state, do_programa, da_referencia, 1.2);
}
BENCHMARK(AtivoComoOsTerminais)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
