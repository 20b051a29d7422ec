// Time from a command file appearing in the command folder to its answer file being in
// place, for a trivial command: with the command timer alone (default interval, 50 ms) and
// with the folder watch waking the timer early. Reported as the median and the 90th
// percentile of the round trips.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

void RespostaDeUmComando(benchmark::State& state, bool vigiar_pasta) {
  char modelo[] = "/tmp/orvo-bench-XXXXXX";
  const fs::path dir = mkdtemp(modelo);
  DefinirPastaDoPrograma(dir.string());
  std::ofstream(dir / "Vestrel_DFe.ini") << "[VestrelNFe]\r\nIntervalo=50\r\n";

  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  monitor.VigiarPasta = vigiar_pasta;
  monitor.Controles.cbLog = false;
  monitor.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) { cmd.SetResposta("Ativo"); });
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  std::thread executor([&loop] { loop.Run(); });

  const fs::path parte = dir / "comando.part", comando = dir / "ENTNFE.TXT", resposta = dir / "SAINFE.TXT";
  std::vector<double> tempos;
  for (auto _ : state) {
    std::ofstream(parte) << "NFE.Ativo";
    const auto inicio = std::chrono::steady_clock::now();
    fs::rename(parte, comando);
    while (!fs::exists(resposta)) std::this_thread::yield();
    const std::chrono::duration<double> passou = std::chrono::steady_clock::now() - inicio;
    state.SetIterationTime(passou.count());
    tempos.push_back(passou.count() * 1000.0);
    fs::remove(resposta);
  }
  loop.Terminate();
  executor.join();
  fs::remove_all(dir);

  std::sort(tempos.begin(), tempos.end());
  if (!tempos.empty()) {
    state.counters["mediana_ms"] = tempos[tempos.size() / 2];
    state.counters["p90_ms"] = tempos[tempos.size() * 9 / 10];
  }
}

BENCHMARK_CAPTURE(RespostaDeUmComando, intervalo_padrao, false)->UseManualTime()->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RespostaDeUmComando, com_inotify, true)->UseManualTime()->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
