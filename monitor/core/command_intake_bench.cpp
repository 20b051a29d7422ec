// Time from a command file appearing in the command folder to its answer file being in
// place, for a trivial command: with the command timer alone (default interval, 50 ms) and
// with the folder watch waking the timer early. Reported as the median and the 90th
// percentile of the round trips.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

// A program folder of its own for one benchmark, with the command timer's default settings.
fs::path PastaDeBancada() {
  char modelo[] = "/tmp/orvo-bench-XXXXXX";
  const fs::path dir = mkdtemp(modelo);
  DefinirPastaDoPrograma(dir.string());
  std::ofstream(dir / "Vestrel_DFe.ini") << "[VestrelNFe]\r\nIntervalo=50\r\n";
  return dir;
}

void RespostaDeUmComando(benchmark::State& state, bool vigiar_pasta) {
  const fs::path dir = PastaDeBancada();

  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  monitor.VigiarPasta = vigiar_pasta;
  monitor.Controles.cbLog = false;
  monitor.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) { cmd.SetResposta("Ativo"); });
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  std::thread executor([&loop] { loop.Run(); });

  bench::MedirIdaEVolta(
      state, dir, [](int) { return std::string("NFE.Ativo"); }, [](const std::string&) { return std::string(); });
  loop.Terminate();
  executor.join();
  fs::remove_all(dir);
}

BENCHMARK_CAPTURE(RespostaDeUmComando, intervalo_padrao, false)->UseManualTime()->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RespostaDeUmComando, com_inotify, true)->UseManualTime()->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Start-up: from the creation of the shell (the program's FormCreate) to the answer of a
// command that was already waiting in the folder.
void InicioAtePrimeiraResposta(benchmark::State& state) {
  const fs::path dir = PastaDeBancada();
  std::vector<double> tempos;
  for (auto _ : state) {
    std::ofstream(dir / "ENTNFE_1.TXT") << "NFE.Ativo";
    const auto inicio = std::chrono::steady_clock::now();
    TEventLoop loop;
    TfrmOrvoNfeMonitor monitor(loop);
    monitor.RegistrarExecutor("NFE", [&loop](TOrvoNFeCTeCmd& cmd) {
      cmd.SetResposta("Ativo");
      loop.Terminate();
    });
    monitor.FormCreate();
    loop.Run();
    const std::chrono::duration<double> passou = std::chrono::steady_clock::now() - inicio;
    state.SetIterationTime(passou.count());
    tempos.push_back(passou.count() * 1000.0);
    fs::remove(dir / "SAINFE_1.TXT");
    fs::remove(dir / "LOG.TXT");
  }
  fs::remove_all(dir);
  std::sort(tempos.begin(), tempos.end());
  if (!tempos.empty()) state.counters["mediana_ms"] = tempos[tempos.size() / 2];
}
BENCHMARK(InicioAtePrimeiraResposta)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Fairness: four terminals each sending its next command as soon as it has the answer to
// the last one, for two seconds. Reported: the answers of the least and of the most served
// terminal, and the longest wait of any command.
void QuatroTerminais(benchmark::State& state) {
  const fs::path dir = PastaDeBancada();
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  monitor.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) { cmd.SetResposta("Ativo"); });
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  std::thread executor([&loop] { loop.Run(); });
  for (auto _ : state) {
    std::atomic<bool> fim{false};
    std::vector<int> respostas(4, 0);
    std::vector<double> pior(4, 0);
    std::vector<std::thread> terminais;
    for (int t = 0; t < 4; ++t)
      terminais.emplace_back([&, t] {
        const std::string n = std::to_string(t + 1);
        const fs::path parte = dir / ("c" + n + ".part"), comando = dir / ("ENTNFE_" + n + ".TXT"),
                       resposta = dir / ("SAINFE_" + n + ".TXT"), tomada = dir / ("t" + n);
        while (!fim) {
          std::ofstream(parte) << "NFE.Ativo";
          const auto inicio = std::chrono::steady_clock::now();
          fs::rename(parte, comando);
          std::error_code ec;
          for (;;) {
            fs::rename(resposta, tomada, ec);
            if (!ec) break;
            std::this_thread::yield();
          }
          const std::chrono::duration<double> passou = std::chrono::steady_clock::now() - inicio;
          pior[t] = std::max(pior[t], passou.count() * 1000.0);
          ++respostas[t];
        }
      });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    fim = true;
    for (auto& t : terminais) t.join();
    state.SetIterationTime(2.0);
    state.counters["menos_servido"] = *std::min_element(respostas.begin(), respostas.end());
    state.counters["mais_servido"] = *std::max_element(respostas.begin(), respostas.end());
    state.counters["pior_espera_ms"] = *std::max_element(pior.begin(), pior.end());
  }
  loop.Terminate();
  executor.join();
  fs::remove_all(dir);
}
BENCHMARK(QuatroTerminais)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Parsing a command of 800 KB of doubled quotes (a document in one quoted parameter).
void AnalisarComandoDeAspasDobradas(benchmark::State& state) {
  std::string texto = "NFE.CriarNFe(\"";
  for (int i = 0; i < 800 * 1024 / 2; ++i) texto += "\"\"";
  texto += "\")";
  for (auto _ : state) {
    TOrvoNFeCTeCmd cmd;
    cmd.SetComando(texto);
    benchmark::DoNotOptimize(cmd.ParamsCount());
  }
}
BENCHMARK(AnalisarComandoDeAspasDobradas)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

long MemoriaKiB(const char* campo) {
  std::ifstream status("/proc/self/status");
  std::string linha;
  while (std::getline(status, linha))
    if (linha.rfind(campo, 0) == 0) return std::stol(linha.substr(std::string(campo).size()));
  return -1;
}

// Large command files through the intake: 15 MB of blank lines after a command, and a
// command of a million parameters. Reported: the time of the tick that takes, parses and
// answers the file, and how far the process's peak memory rose above what it held before.
void ComandoGrande(benchmark::State& state, int caso) {
  const fs::path dir = PastaDeBancada();
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  monitor.VigiarPasta = false;
  monitor.Controles.cbLog = false;
  monitor.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) { cmd.SetResposta(std::to_string(cmd.ParamsCount())); });
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  std::string texto;
  if (caso == 0) {
    texto = "NFE.Ativo";
    for (int i = 0; i < 7'500'000; ++i) texto += "\r\n";
  } else {
    texto = "NFE.Ativo(1";
    for (int i = 1; i < 1'000'000; ++i) texto += ",1";
    texto += ")";
  }
  const long antes = MemoriaKiB("VmRSS:");
  for (auto _ : state) {
    std::ofstream(dir / "comando.part", std::ios::binary) << texto;
    fs::rename(dir / "comando.part", dir / "ENTNFE.TXT");
    const auto inicio = std::chrono::steady_clock::now();
    monitor.DoOrvoTimer();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    fs::remove(dir / "SAINFE.TXT");
  }
  state.counters["arquivo_MiB"] = static_cast<double>(texto.size()) / (1024.0 * 1024.0);
  state.counters["pico_acima_MiB"] = static_cast<double>(MemoriaKiB("VmHWM:") - antes) / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK_CAPTURE(ComandoGrande, linhas_em_branco, 0)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ComandoGrande, um_milhao_de_parametros, 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
