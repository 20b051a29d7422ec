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
// The command-file rows of the slip commands run, in the same rounds as the monitor's command, the
// crash-safe floor of that command (orvo_piso_duravel, a small C program in a folder of its own):
// the command taken and marked, the file it names read, the same outputs (the monitor's own, as
// models) written, flushed and put in place, the answer written and flushed, the log, the renames
// and the folder's flush, with none of the command's own work. The order of the two is swapped every
// round. Each such row reports the floor's median ("piso_ms") and the median of the rounds' ratios
// of the command over it ("sobre_piso").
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
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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

fs::path Piso() { return fs::read_symlink("/proc/self/exe").parent_path() / "orvo_piso_duravel"; }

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

// The processor time every thread of process `pid` has run so far, in ms (the scheduler's own
// nanosecond count, so one command's share can be read; the clock ticks of /proc/<pid>/stat are
// 10 ms).
double CpuDoProcessoMs(pid_t pid) {
  double ns = 0;
  std::error_code erro;
  for (const auto& tarefa : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", erro)) {
    std::ifstream schedstat(tarefa.path() / "schedstat");
    double executado = 0;
    if (schedstat >> executado) ns += executado;
  }
  return ns / 1e6;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The machine's load (the one-minute load average) while a figure is taken: a ratio from a loaded
// sitting is read with it.
double Carga() {
  double carga = 0;
  std::ifstream("/proc/loadavg") >> carga;
  return carga;
}

// The median of the rounds' ratios of `a` over `b` (a round whose `b` is 0 left out).
double MedianaDasRazoes(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> razoes;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i] > 0) razoes.push_back(a[i] / b[i]);
  return Mediana(std::move(razoes));
}

// One program running in a new program folder of its own, spoken to through the command file.
// (`argumentos` are the program's; `preparar`, when given, fills its new folder before it starts)
class ProgramaEmPasta {
 public:
  explicit ProgramaEmPasta(const fs::path& programa, const std::vector<std::string>& argumentos = {},
                           const std::function<void(const fs::path&)>& preparar = {}) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvo-inicio-bench-XXXXXX";
    FPasta = mkdtemp(modelo.data());
    std::ofstream(FPasta / "Vestrel_DFe.ini") << "[VestrelNFe]\r\nPorta_Console=0\r\n";
    if (preparar) preparar(FPasta);
    FVigia = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(FVigia, FPasta.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    int saida[2];
    if (pipe2(saida, O_CLOEXEC) != 0) {
      FErro = "pipe";
      return;
    }
    const std::string caminho = programa.string();
    std::vector<char*> argv{const_cast<char*>(caminho.c_str())};
    for (const std::string& argumento : argumentos) argv.push_back(const_cast<char*>(argumento.c_str()));
    argv.push_back(nullptr);
    const auto inicio = Relogio::now();
    FPid = fork();
    if (FPid == 0) {
      if (chdir(FPasta.c_str()) != 0) _exit(127);
      dup2(saida[1], STDOUT_FILENO);
      const int nulo = open("/dev/null", O_WRONLY);
      dup2(nulo, STDERR_FILENO);
      execv(argv[0], argv.data());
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
    std::string texto;
    const auto respondido = Comando("NFE.Ativo", texto);
    if (texto != "OK: Ativo\r\n" && FErro.empty()) FErro = "unexpected answer: " + texto;
    return respondido;
  }

  // Sends a command and waits for its answer (taken and removed, into `resposta`); the moment
  // the answer was in place.
  Relogio::time_point Comando(const std::string& comando, std::string& resposta) {
    std::ofstream(FPasta / "ENTNFE.tmp") << comando;
    const fs::path arquivo_resposta = FPasta / "SAINFE.TXT";
    fs::rename(FPasta / "ENTNFE.tmp", FPasta / "ENTNFE.TXT");
    // (a minute without a change in the folder: no answer is coming)
    while (!fs::exists(arquivo_resposta)) {
      pollfd espera[2] = {{FVigia, POLLIN, 0}, {FSaida, POLLIN, 0}};
      if (poll(espera, 2, 60000) <= 0) break;
      Drenar();
    }
    const auto respondido = Relogio::now();
    std::ifstream arquivo(arquivo_resposta, std::ios::binary);
    std::stringstream texto;
    texto << arquivo.rdbuf();
    arquivo.close();
    resposta = texto.str();
    fs::remove(arquivo_resposta);
    return respondido;
  }

  const fs::path& Pasta() const { return FPasta; }

  // Lets `ms` milliseconds pass, reading what the program writes meanwhile (its panel's lines:
  // the panel of a large answer would otherwise fill its output and hold the program still).
  void Esperar(int ms) {
    const auto fim = Relogio::now() + std::chrono::milliseconds(ms);
    for (auto agora = Relogio::now(); agora < fim; agora = Relogio::now()) {
      pollfd espera[1] = {{FSaida, POLLIN, 0}};
      poll(espera, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(fim - agora).count()) + 1);
      Drenar();
    }
  }

  // A line of the program's /proc status ("VmRSS:", "VmHWM:"), in MiB.
  double MemoriaMiB(const char* campo) const {
    std::ifstream status("/proc/" + std::to_string(FPid) + "/status");
    std::string linha;
    while (std::getline(status, linha))
      if (linha.rfind(campo, 0) == 0) return std::stod(linha.substr(std::string(campo).size())) / 1024.0;
    return 0;
  }

  // `terminais` terminals' "NFE.Ativo" dropped at once (each written under another name and
  // renamed to its command file while the program is held still with SIGSTOP, so that every
  // file waits before the first is taken), then the program let go: the time from then to the
  // last answer in place. Every answer is checked and removed.
  double Enfileirados(int terminais) {
    kill(FPid, SIGSTOP);
    std::vector<fs::path> respostas;
    for (int t = 0; t < terminais; ++t) {
      char sufixo[16];
      std::snprintf(sufixo, sizeof sufixo, "_%03d", t);
      std::ofstream(FPasta / "ENTNFE.tmp") << "NFE.Ativo";
      fs::rename(FPasta / "ENTNFE.tmp", FPasta / (std::string("ENTNFE") + sufixo + ".TXT"));
      respostas.push_back(FPasta / (std::string("SAINFE") + sufixo + ".TXT"));
    }
    const auto inicio = Relogio::now();
    kill(FPid, SIGCONT);
    size_t prontas = 0;
    while (prontas < respostas.size()) {
      if (fs::exists(respostas[prontas])) {
        ++prontas;
        continue;
      }
      pollfd espera[2] = {{FVigia, POLLIN, 0}, {FSaida, POLLIN, 0}};
      if (poll(espera, 2, 10000) <= 0) break;
      Drenar();
    }
    const double passou = Ms(Relogio::now() - inicio);
    for (const fs::path& resposta : respostas) {
      std::ifstream arquivo(resposta, std::ios::binary);
      std::stringstream texto;
      texto << arquivo.rdbuf();
      if (texto.str() != "OK: Ativo\r\n" && FErro.empty()) FErro = resposta.filename().string() + ": " + texto.str();
      fs::remove(resposta);
    }
    return passou;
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
    // (its last lines read meanwhile: a program whose output is full cannot end)
    while (waitpid(FPid, &status, WNOHANG) == 0) Esperar(1);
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

// The crash-safe floor of one command (see the top of this file), started in a folder of its own:
// the monitor's answer to the command (`resposta`) and its outputs as models (`saidas`: each
// output's name in the floor's folder, "%d" in a new file's, and the monitor's file of it), the
// files the command reads (`entradas`) copied in. Empty, with the reason in `motivo`, when the
// floor cannot run.
struct TSaidaDoPiso {
  std::string nome;
  fs::path modelo;
};
std::unique_ptr<ProgramaEmPasta> IniciarPiso(const std::string& resposta, const std::vector<TSaidaDoPiso>& saidas,
                                             const std::vector<fs::path>& entradas, std::string& motivo) {
  if (!fs::exists(Piso())) {
    motivo = "floor not run: no program at " + Piso().string();
    return nullptr;
  }
  std::vector<std::string> argumentos{"modelo_resposta"};
  for (size_t i = 0; i < saidas.size(); ++i) {
    argumentos.push_back(saidas[i].nome);
    argumentos.push_back("modelo_" + std::to_string(i));
  }
  auto piso = std::make_unique<ProgramaEmPasta>(Piso(), argumentos, [&](const fs::path& pasta) {
    std::ofstream(pasta / "modelo_resposta", std::ios::binary) << resposta;
    for (size_t i = 0; i < saidas.size(); ++i) {
      fs::copy_file(saidas[i].modelo, pasta / ("modelo_" + std::to_string(i)));
      fs::create_directories((pasta / saidas[i].nome).parent_path());
    }
    for (const fs::path& entrada : entradas) fs::copy_file(entrada, pasta / entrada.filename());
  });
  if (!piso->Erro().empty()) {
    motivo = "floor not run: " + piso->Erro();
    return nullptr;
  }
  return piso;
}

// The floor's answer to `comando`, timed from the rename to its answer in place, added to `tempos`
// in ms; nothing once the floor has failed (no floor, an answer that is not the monitor's
// `esperada`: the reason in `motivo`).
void MedirPiso(ProgramaEmPasta* piso, const std::string& comando, const std::string& esperada,
               std::vector<double>& tempos, std::string& motivo) {
  if (piso == nullptr || !motivo.empty()) return;
  std::string resposta;
  const auto inicio = Relogio::now();
  const double ms = Ms(piso->Comando(comando, resposta) - inicio);
  if (!piso->Erro().empty()) {
    motivo = "floor not run: " + piso->Erro();
  } else if (resposta != esperada) {
    motivo = "floor not run: its answer to " + comando + " is not the monitor's (" + std::to_string(resposta.size()) +
             " bytes against " + std::to_string(esperada.size()) + ")";
  } else {
    tempos.push_back(ms);
  }
}

// The floor's figures of a row: its median, the command's over it and the aim; or, when the floor
// did not run, the reason on the row's line.
void RelatarPiso(benchmark::State& state, const std::vector<double>& comando, const std::vector<double>& piso,
                 double meta, const std::string& motivo) {
  if (!motivo.empty() || piso.empty()) {
    state.SetLabel(motivo.empty() ? std::string("floor not run") : motivo);
    return;
  }
  state.counters["piso_ms"] = Mediana(piso);
  state.counters["sobre_piso"] = MedianaDasRazoes(comando, piso);
  if (meta > 0) state.counters["meta_sobre_piso"] = meta;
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

// The first NFS-e command of a run, which loads the NFS-e family's library beside the program
// (orvo_monitor_nfse.so), against the next one: each start answers "NFE.Ativo" first, then
// "NFSE.Metodo" twice (a method the family's handler refuses, so nothing but the handler runs),
// each timed from the rename to the answer in place. Reported: the medians of the first
// ("primeiro_ms") and of the second ("seguinte_ms"); their difference is the library's load.
void PrimeiroComandoNFSe(benchmark::State& state) {
  if (!ProgramasPresentes(state)) return;
  std::vector<double> primeiros, seguintes;
  for (auto _ : state) {
    ProgramaEmPasta p(Programa());
    p.Ativo();
    std::string resposta;
    auto inicio = Relogio::now();
    const double primeiro_ms = Ms(p.Comando("NFSE.Metodo", resposta) - inicio);
    if (resposta.find("Comando inv") == std::string::npos && p.Erro().empty()) {
      state.SkipWithError(("unexpected answer: " + resposta).c_str());
      return;
    }
    inicio = Relogio::now();
    const double seguinte_ms = Ms(p.Comando("NFSE.Metodo", resposta) - inicio);
    if (!SemErro(state, {&p})) return;
    state.SetIterationTime(primeiro_ms / 1000);
    primeiros.push_back(primeiro_ms);
    seguintes.push_back(seguinte_ms);
  }
  state.counters["primeiro_ms"] = Mediana(primeiros);
  state.counters["seguinte_ms"] = Mediana(seguintes);
}
BENCHMARK(PrimeiroComandoNFSe)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Many terminals at once (a shop closing its tills together): `state.range(0)` terminals'
// "NFE.Ativo" waiting in the folder before the program takes the first, at the command timer's
// default interval (50 ms). Reported: commands answered per second ("comandos_por_s"; aim with
// 100 terminals at least 100, "meta_comandos_por_s").
void TerminaisEnfileirados(benchmark::State& state) {
  if (!ProgramasPresentes(state)) return;
  ProgramaEmPasta p(Programa());
  // The first command of a run opens the command log and what it keeps open: not measured.
  p.Ativo();
  const int terminais = static_cast<int>(state.range(0));
  std::vector<double> taxas;
  for (auto _ : state) {
    const double ms = p.Enfileirados(terminais);
    if (!SemErro(state, {&p})) return;
    state.SetIterationTime(ms / 1000.0);
    taxas.push_back(terminais * 1000.0 / ms);
  }
  state.counters["comandos_por_s"] = Mediana(taxas);
  state.counters["meta_comandos_por_s"] = 100;
}
BENCHMARK(TerminaisEnfileirados)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// What else lies in the program folder costs a command nothing: programs side by side, each in a
// folder that also holds 5,000 other files (a point-of-sale program that leaves one INI a sale
// there, day after day) and in a folder of its own files only, measured alternately in the same
// rounds: an "NFE.Ativo" each, then 100 terminals' commands queued at once on each monitor. The
// small C program answers "NFE.Ativo" in both folders too: what the file system itself charges
// for a larger folder (a folder's flush, a rename into it) it pays as much as the monitor.
// The four answer in turn, in the other order every other time, and the two queues in the other
// order every other round. Reported: the medians of both folders and their ratio, full over empty
// ("ativo_cheia_sobre_vazia", "fila_cheia_sobre_vazia", aim at most 1.1), the C program's medians
// ("referencia_cheia_ms", "referencia_vazia_ms") and ratio ("referencia_cheia_sobre_vazia", the
// floor: what the disk charges for the larger folder) and the monitor's ratio over it
// ("ativo_sobre_a_referencia", aim at most 1.1; "fila_sobre_a_referencia": the intake's own share),
// each monitor's processor time over one idle second ("ociosa_cpu_ms_cheia", "ociosa_cpu_ms_vazia")
// and the load average ("carga").
void PastaComOutrosArquivos(benchmark::State& state) {
  if (!ProgramasPresentes(state)) return;
  ProgramaEmPasta cheia(Programa()), vazia(Programa()), referencia_cheia(Referencia()), referencia_vazia(Referencia());
  for (const ProgramaEmPasta* p : {&cheia, &referencia_cheia})
    for (int i = 0; i < 5000; ++i) std::ofstream(p->Pasta() / ("venda" + std::to_string(i) + ".ini")) << "[Venda]\r\n";
  for (ProgramaEmPasta* p : {&cheia, &vazia, &referencia_cheia, &referencia_vazia}) p->Ativo();
  const double cpu_cheia = CpuDoProcessoMs(cheia.Pid()), cpu_vazia = CpuDoProcessoMs(vazia.Pid());
  cheia.Esperar(1000);
  vazia.Esperar(1000);
  state.counters["ociosa_cpu_ms_cheia"] = CpuDoProcessoMs(cheia.Pid()) - cpu_cheia;
  state.counters["ociosa_cpu_ms_vazia"] = CpuDoProcessoMs(vazia.Pid()) - cpu_vazia;
  std::vector<double> ativo_cheia, ativo_vazia, ref_cheia, ref_vazia, fila_cheia, fila_vazia, cargas;
  const std::pair<ProgramaEmPasta*, std::vector<double>*> programas[] = {
      {&cheia, &ativo_cheia}, {&vazia, &ativo_vazia}, {&referencia_cheia, &ref_cheia}, {&referencia_vazia, &ref_vazia}};
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      // (the four in turn, in the other order every other time)
      for (size_t k = 0; k < std::size(programas); ++k) {
        const auto [p, tempos] = programas[i % 2 == 0 ? k : std::size(programas) - 1 - k];
        const auto inicio = Relogio::now();
        tempos->push_back(Ms(p->Ativo() - inicio));
      }
    }
    if (cargas.size() % 2 == 0) {
      fila_cheia.push_back(cheia.Enfileirados(100));
      fila_vazia.push_back(vazia.Enfileirados(100));
    } else {
      fila_vazia.push_back(vazia.Enfileirados(100));
      fila_cheia.push_back(cheia.Enfileirados(100));
    }
    if (!SemErro(state, {&cheia, &vazia, &referencia_cheia, &referencia_vazia})) return;
    state.SetIterationTime(fila_cheia.back() / 1000.0);
    cargas.push_back(Carga());
  }
  const double ativo = Mediana(ativo_cheia) / Mediana(ativo_vazia), referencia = Mediana(ref_cheia) / Mediana(ref_vazia);
  state.counters["ativo_cheia_ms"] = Mediana(ativo_cheia);
  state.counters["ativo_vazia_ms"] = Mediana(ativo_vazia);
  state.counters["ativo_cheia_sobre_vazia"] = ativo;
  state.counters["referencia_cheia_ms"] = Mediana(ref_cheia);
  state.counters["referencia_vazia_ms"] = Mediana(ref_vazia);
  state.counters["referencia_cheia_sobre_vazia"] = referencia;
  state.counters["ativo_sobre_a_referencia"] = ativo / referencia;
  state.counters["fila_cheia_por_s"] = 100 * 1000.0 / Mediana(fila_cheia);
  state.counters["fila_vazia_por_s"] = 100 * 1000.0 / Mediana(fila_vazia);
  state.counters["fila_cheia_sobre_vazia"] = Mediana(fila_cheia) / Mediana(fila_vazia);
  state.counters["fila_sobre_a_referencia"] = Mediana(fila_cheia) / Mediana(fila_vazia) / referencia;
  state.counters["meta_cheia_sobre_vazia"] = 1.1;
  state.counters["carga"] = Mediana(cargas);
}
BENCHMARK(PastaComOutrosArquivos)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The slips of Banco do Brasil of `titulos` titles in an INI of the program folder, with the PDF
// named `pdf` (none when empty), for a remittance of the layout `cnab` (1: CNAB 400, 0: CNAB 240).
void IniDeBoletos(const fs::path& arquivo, int titulos, const std::string& pdf, int cnab = 1) {
  std::ofstream ini(arquivo, std::ios::binary);
  ini << "[Cedente]\r\nNome=Empresa x\r\nCNPJCPF=11222333000181\r\nLogradouro=Rua B\r\nNumero=20\r\n"
         "Cidade=Bras\xEDlia\r\nUF=DF\r\nCEP=70000000\r\nConvenio=123456\r\nModalidade=19\r\n"
         "[Banco]\r\nNumero=1\r\nCNAB=" << cnab << "\r\nNumeroRemessa=7\r\nDirRemessa=remessas\r\n"
         "[Conta]\r\nConta=56789\r\nDigitoConta=0\r\nAgencia=1234\r\nDigitoAgencia=5\r\n";
  if (!pdf.empty()) ini << "[PDF]\r\nNomeArquivo=" << pdf << "\r\n";
  for (int i = 1; i <= titulos; ++i) {
    const std::string n = std::to_string(i);
    ini << "[Titulo" << n << "]\r\nNumeroDocumento=DOC" << n << "\r\nSeuNumero=SEU" << n
        << "\r\nCarteira=17\r\nNossoNumero=" << n
        << "\r\nVencimento=05/03/2025\r\nDataDocumento=01/02/2025\r\nValorDocumento=150,50\r\nEspecie=DM\r\n"
           "SacadoNome=Cliente Ltda\r\nSacadoCNPJCPF=11.444.777/0001-61\r\nSacadoLogradouro=Rua A\r\n"
           "SacadoNumero=10\r\nSacadoComplemento=Sala 2\r\nSacadoBairro=Centro\r\nSacadoCEP=70000-000\r\n"
           "SacadoCidade=Bras\xEDlia\r\nSacadoUF=DF\r\nMensagem=Linha 1|Linha 2\r\n";
  }
}

// A remittance of 10,000 titles through "COB.remessa", CNAB 400 or CNAB 240 (`cnab` as the INI's
// key counts it): the program's memory while idle before (after a remittance of one title, which
// loads the slip component; `fresco`: a monitor that has answered only "NFE.Ativo"), at its peak
// and while idle after (the folder empty for a moment). Reported in MiB: "ociosa_antes_MiB", "pico_MiB",
// "ociosa_depois_MiB", what the job left, "retida_MiB" (aim at most 10, for a fresh monitor 5,
// "meta_retida_MiB"), and of that the program's own memory, "retida_anonima_MiB" (the rest is file
// pages: code and tables the job brought in); the command's time is the iteration's, its median
// "mediana_ms". Beside a warmed monitor, the command's crash-safe floor in the same rounds, before or
// after the command in turn ("piso_ms": the 4 MB INI read, the monitor's 8 MB remittance written,
// flushed and given a new name in its folder, the folder flushed, the 1.7 MB answer written and
// flushed, the log, the renames, the program folder flushed; "sobre_piso"): the aim holds the
// command to 1.5 times the remittance in the process plus this floor (tools/medir_pares.py).
void Remessa10000TitulosMemoria(benchmark::State& state, int cnab, bool fresco) {
  if (!ProgramasPresentes(state)) return;
  std::string motivo;
  std::unique_ptr<ProgramaEmPasta> piso;
  std::string esperada;
  if (!fresco) {
    // The floor's models: the answer and the remittance of the same INI made by another monitor,
    // so that this one's memory before the rounds stays what the figure says.
    ProgramaEmPasta modelos(Programa());
    modelos.Ativo();
    IniDeBoletos(modelos.Pasta() / "dezmil.ini", 10000, "", cnab);
    modelos.Comando("COB.remessa(dezmil.ini)", esperada);
    fs::path remessa;
    std::error_code erro;
    for (const auto& arquivo : fs::directory_iterator(modelos.Pasta() / "remessas", erro))
      if (arquivo.path().filename().string().front() != '.') remessa = arquivo.path();
    if (esperada.find("[Titulo10000]") == std::string::npos || remessa.empty())
      motivo = "floor not run: no remittance to take as its model (" + esperada.substr(0, 200) + ")";
    else
      piso = IniciarPiso(esperada, {{"remessas/piso%d.rem", remessa}}, {modelos.Pasta() / "dezmil.ini"}, motivo);
  }
  ProgramaEmPasta p(Programa());
  p.Ativo();
  IniDeBoletos(p.Pasta() / "um.ini", 1, "", cnab);
  IniDeBoletos(p.Pasta() / "dezmil.ini", 10000, "", cnab);
  std::string resposta;
  // A fresh monitor has answered only "NFE.Ativo": its idle figure before is the start's.
  if (!fresco) p.Comando("COB.remessa(um.ini)", resposta);
  p.Esperar(200);
  const double inicial = p.MemoriaMiB("VmRSS:"), inicial_anonima = p.MemoriaMiB("RssAnon:");
  double depois = 0, depois_anonima = 0;
  std::vector<double> comandos, do_piso;
  int rodada = 0;
  for (auto _ : state) {
    const bool piso_antes = rodada++ % 2 == 1;
    if (piso_antes) MedirPiso(piso.get(), "COB.remessa(dezmil.ini)", esperada, do_piso, motivo);
    const auto inicio = Relogio::now();
    p.Comando("COB.remessa(dezmil.ini)", resposta);
    const double ms = Ms(Relogio::now() - inicio);
    state.SetIterationTime(ms / 1000.0);
    comandos.push_back(ms);
    if (resposta.find("[Titulo10000]") == std::string::npos) {
      state.SkipWithError(("no remittance: " + resposta.substr(0, 300)).c_str());
      return;
    }
    if (!piso_antes) MedirPiso(piso.get(), "COB.remessa(dezmil.ini)", esperada, do_piso, motivo);
    // (the hand-back comes with the first look at an empty folder after the command)
    p.Esperar(300);
    depois = p.MemoriaMiB("VmRSS:");
    depois_anonima = p.MemoriaMiB("RssAnon:");
  }
  state.counters["ociosa_antes_MiB"] = inicial;
  state.counters["pico_MiB"] = p.MemoriaMiB("VmHWM:");
  state.counters["ociosa_depois_MiB"] = depois;
  state.counters["retida_MiB"] = depois - inicial;
  // Of it, the program's own memory; the rest is pages of the program's and the libraries' files
  // the job brought in (its code and tables), which the system takes back as it needs.
  state.counters["retida_anonima_MiB"] = depois_anonima - inicial_anonima;
  state.counters["meta_retida_MiB"] = fresco ? 5 : 10;
  state.counters["mediana_ms"] = Mediana(comandos);
  state.counters["carga"] = Carga();
  if (!fresco) RelatarPiso(state, comandos, do_piso, 0, motivo);
}
BENCHMARK_CAPTURE(Remessa10000TitulosMemoria, cnab400, 1, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Remessa10000TitulosMemoria, cnab240, 0, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Remessa10000TitulosMemoria, cnab400_fresco, 1, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The slip PDF through `comando` ("COB.pdf" or "COB.boleto") as a point-of-sale program asks for
// it: `state.range(0)` titles (1 and 10) into one PDF file. Reported: the median command time
// ("mediana_ms"); the program's own processor time for it, all its threads ("cpu_ms"); the round
// trip every command pays, an "NFE.Ativo" sent in each round ("ativo_ms": the command file noticed,
// the answer written and flushed to the disk, which on a busy disk is most of the time); the small
// C program's "NFE.Ativo" in a folder beside it in each round ("referencia_ms"); the command's
// crash-safe floor in the same rounds, before or after the command in turn ("piso_ms": the INI
// read, the monitor's PDF of it and its answer written, flushed and put in place, the folder
// flushed), the median of the rounds' ratios over it ("sobre_piso", aim at most 1.5,
// "meta_sobre_piso"); and, for ten, the time each slip past the first adds ("por_boleto_a_mais_ms",
// from the one-title median of the same run).
void CobPdfPeloComando(benchmark::State& state, const std::string& comando) {
  if (!ProgramasPresentes(state)) return;
  ProgramaEmPasta p(Programa()), r(Referencia());
  p.Ativo();
  r.Ativo();
  const int titulos = static_cast<int>(state.range(0));
  IniDeBoletos(p.Pasta() / "um.ini", 1, "um.pdf");
  IniDeBoletos(p.Pasta() / "varios.ini", titulos, "varios.pdf");
  std::string resposta;
  // The first slip of a run loads the slip component, its fonts and the bank's logo: not measured.
  p.Comando(comando + "(um.ini)", resposta);
  // The floor's models: the monitor's answer and PDF of the measured command.
  const std::string medido = comando + "(varios.ini)";
  p.Comando(medido, resposta);
  std::string motivo;
  const std::unique_ptr<ProgramaEmPasta> piso =
      IniciarPiso(resposta, {{"varios.pdf", p.Pasta() / "varios.pdf"}}, {p.Pasta() / "varios.ini"}, motivo);
  const std::string esperada = resposta;
  std::vector<double> um, varios, cpu, ativo, referencia, do_piso;
  int rodada = 0;
  for (auto _ : state) {
    // (the floor before the command in every other round)
    const bool piso_antes = rodada++ % 2 == 1;
    if (piso_antes) MedirPiso(piso.get(), medido, esperada, do_piso, motivo);
    const double cpu_antes = CpuDoProcessoMs(p.Pid());
    auto inicio = Relogio::now();
    p.Comando(medido, resposta);
    const double ms = Ms(Relogio::now() - inicio);
    cpu.push_back(CpuDoProcessoMs(p.Pid()) - cpu_antes);
    if (resposta.find("[Titulo" + std::to_string(titulos) + "]") == std::string::npos ||
        !fs::exists(p.Pasta() / "varios.pdf")) {
      state.SkipWithError(("no slip: " + resposta.substr(0, 300)).c_str());
      return;
    }
    if (!piso_antes) MedirPiso(piso.get(), medido, esperada, do_piso, motivo);
    state.SetIterationTime(ms / 1000.0);
    varios.push_back(ms);
    inicio = Relogio::now();
    p.Comando(comando + "(um.ini)", resposta);
    um.push_back(Ms(Relogio::now() - inicio));
    inicio = Relogio::now();
    p.Ativo();
    ativo.push_back(Ms(Relogio::now() - inicio));
    inicio = Relogio::now();
    r.Ativo();
    referencia.push_back(Ms(Relogio::now() - inicio));
  }
  if (!SemErro(state, {&p, &r})) return;
  state.counters["mediana_ms"] = Mediana(varios);
  state.counters["cpu_ms"] = Mediana(cpu);
  state.counters["ativo_ms"] = Mediana(ativo);
  state.counters["referencia_ms"] = Mediana(referencia);
  state.counters["carga"] = Carga();
  RelatarPiso(state, varios, do_piso, titulos == 1 && comando == "COB.pdf" ? 1.5 : 0, motivo);
  if (titulos > 1) state.counters["por_boleto_a_mais_ms"] = (Mediana(varios) - Mediana(um)) / (titulos - 1);
}
BENCHMARK_CAPTURE(CobPdfPeloComando, pdf, std::string("COB.pdf"))
    ->Arg(1)->Arg(10)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CobPdfPeloComando, boleto, std::string("COB.boleto"))
    ->Arg(1)->Arg(10)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
