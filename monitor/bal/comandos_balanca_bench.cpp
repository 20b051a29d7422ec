// Time from the command file "BAL.LerPeso" appearing to its complete answer being in place, with a
// scale that answers at once (a scripted scale on a pseudo-terminal), with the folder watch
// waking the command timer. Reported as the median and the 90th percentile of the round trips.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "monitor/bal/comandos_balanca.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "tests/support/scripted_serial_device.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

void LerPesoDoComandoAResposta(benchmark::State& state) {
  orvo::testing::ScriptedSerialDevice balanca;
  balanca.Expect("\x05").Reply("\x02" "01235\x03").RepeatForever();
  balanca.Start();
  char modelo[] = "/tmp/orvo-bench-XXXXXX";
  const fs::path dir = mkdtemp(modelo);
  DefinirPastaDoPrograma(dir.string());
  std::ofstream(dir / "Vestrel_DFe.ini") << "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\nPortaBalanca="
                                         << balanca.SlavePath() << "\r\n";

  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  monitor.VigiarPasta = true;
  monitor.Controles.cbLog = false;
  const auto comandos = RegistrarComandosBalancaEtiqueta(monitor);
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  std::thread executor([&loop] { loop.Run(); });

  const fs::path parte = dir / "comando.part", comando = dir / "ENTNFE.TXT", resposta = dir / "SAINFE.TXT";
  const std::string esperada = "OK: 1,235\r\n";
  std::vector<double> tempos;
  for (auto _ : state) {
    std::ofstream(parte) << "BAL.LerPeso";
    const auto inicio = std::chrono::steady_clock::now();
    fs::rename(parte, comando);
    // The answer complete: the file in place with the weight in it.
    for (;;) {
      std::ifstream f(resposta, std::ios::binary);
      if (f && std::string(std::istreambuf_iterator<char>(f), {}) == esperada) break;
      std::this_thread::yield();
    }
    const std::chrono::duration<double> passou = std::chrono::steady_clock::now() - inicio;
    state.SetIterationTime(passou.count());
    tempos.push_back(passou.count() * 1000.0);
    fs::remove(resposta);
  }
  loop.Terminate();
  executor.join();
  balanca.Finish(100);
  fs::remove_all(dir);

  std::sort(tempos.begin(), tempos.end());
  if (!tempos.empty()) {
    state.counters["mediana_ms"] = tempos[tempos.size() / 2];
    state.counters["p90_ms"] = tempos[tempos.size() * 9 / 10];
  }
}

BENCHMARK(LerPesoDoComandoAResposta)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
