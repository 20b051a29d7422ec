// monitor/core/ida_e_volta_bench.h — what the benchmarks of commands through the command folder
// share (benchmarks only): each iteration's command file written under another name and renamed
// to "ENTNFE.TXT", as a point-of-sale program does, timed until its answer "SAINFE.TXT" is
// there; the median and 90th percentile of the round trips as the benchmark's counters.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace orvo::monitor::bench {

// `comando(i)` gives the i-th iteration's command text (and writes any file it names);
// `conferir(answer)` gives what is wrong with the answer, empty when nothing, which ends the
// benchmark with that error.
template <class Comando, class Conferir>
void MedirIdaEVolta(benchmark::State& state, const std::filesystem::path& pasta, Comando&& comando,
                    Conferir&& conferir) {
  namespace fs = std::filesystem;
  const fs::path parte = pasta / "comando.part", entrada = pasta / "ENTNFE.TXT", resposta = pasta / "SAINFE.TXT";
  std::vector<double> tempos;
  int i = 0;
  for (auto _ : state) {
    std::ofstream(parte) << comando(i++);
    const auto inicio = std::chrono::steady_clock::now();
    fs::rename(parte, entrada);
    while (!fs::exists(resposta)) std::this_thread::yield();
    const std::chrono::duration<double> passou = std::chrono::steady_clock::now() - inicio;
    state.SetIterationTime(passou.count());
    tempos.push_back(passou.count() * 1000.0);
    std::ifstream arquivo(resposta);
    const std::string texto((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    arquivo.close();
    const std::string problema = conferir(texto);
    if (!problema.empty()) state.SkipWithError(problema.c_str());
    fs::remove(resposta);
  }
  std::sort(tempos.begin(), tempos.end());
  if (!tempos.empty()) {
    state.counters["mediana_ms"] = tempos[tempos.size() / 2];
    state.counters["p90_ms"] = tempos[tempos.size() * 9 / 10];
  }
}

}  // namespace orvo::monitor::bench
