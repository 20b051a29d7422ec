// monitor/core/ida_e_volta_bench.h — what the benchmarks of commands through the command folder
// share (benchmarks only): each iteration's command file written under another name and renamed
// to "ENTNFE.TXT", as a point-of-sale program does, timed until its answer "SAINFE.TXT" is
// there; the median and 90th percentile of the round trips as the benchmark's counters.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace orvo::monitor::bench {

// One command through the folder: `texto` written under another name and renamed to
// "ENTNFE.TXT", then waited for until "SAINFE.TXT" is there. Gives the round trip in
// milliseconds, from the rename to the answer, and the answer's text (its file removed).
inline double IdaEVolta(const std::filesystem::path& pasta, const std::string& texto, std::string& resposta) {
  namespace fs = std::filesystem;
  const fs::path parte = pasta / "comando.part", entrada = pasta / "ENTNFE.TXT", saida = pasta / "SAINFE.TXT";
  std::ofstream(parte) << texto;
  const auto inicio = std::chrono::steady_clock::now();
  fs::rename(parte, entrada);
  while (!fs::exists(saida)) std::this_thread::yield();
  const std::chrono::duration<double, std::milli> passou = std::chrono::steady_clock::now() - inicio;
  std::ifstream arquivo(saida);
  resposta.assign(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
  arquivo.close();
  fs::remove(saida);
  return passou.count();
}

// The median of times (the upper one of an even count); 0 for none.
inline double Mediana(std::vector<double> tempos) {
  if (tempos.empty()) return 0;
  std::nth_element(tempos.begin(), tempos.begin() + static_cast<std::ptrdiff_t>(tempos.size() / 2), tempos.end());
  return tempos[tempos.size() / 2];
}

// `comando(i)` gives the i-th iteration's command text (and writes any file it names);
// `conferir(answer)` gives what is wrong with the answer, empty when nothing, which ends the
// benchmark with that error.
template <class Comando, class Conferir>
void MedirIdaEVolta(benchmark::State& state, const std::filesystem::path& pasta, Comando&& comando,
                    Conferir&& conferir) {
  std::vector<double> tempos;
  int i = 0;
  std::string texto;
  for (auto _ : state) {
    const double ms = IdaEVolta(pasta, comando(i++), texto);
    state.SetIterationTime(ms / 1000.0);
    tempos.push_back(ms);
    const std::string problema = conferir(texto);
    if (!problema.empty()) state.SkipWithError(problema.c_str());
  }
  std::sort(tempos.begin(), tempos.end());
  if (!tempos.empty()) {
    state.counters["mediana_ms"] = tempos[tempos.size() / 2];
    state.counters["p90_ms"] = tempos[tempos.size() * 9 / 10];
  }
}

}  // namespace orvo::monitor::bench
