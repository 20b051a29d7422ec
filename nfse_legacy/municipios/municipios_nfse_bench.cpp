// nfse_legacy/municipios/municipios_nfse_bench.cpp — the older NFS-e component's municipality
// conversions: the first call, which reads the tables (once per process), then a million
// look-ups of each conversion over codes of every part of the ranges (found, missing, special,
// fall-back).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "nfse_legacy/municipios/municipios_nfse.h"

namespace orvo::nfse_legacy {
namespace {

constexpr int32_t kCodigosBenchMunicipios[] = {
    1100015, 1101807, 1504752, 2201919, 2927408, 3106200, 3125507, 3172202, 3304557, 3550308,
    4106902, 4220000, 4323804, 5222302, 5300108, 25300,   1234,    -7,      20000,   5300109,
};
const char* const kTOMsBenchMunicipios[] = {
    "8801", "0033", "6001", "9557", "7107", "0x2261", " +9701", "1060", "12000", "9701",
    "0001", "3077", "5238", "4509", "9997", "0",    "2905",   "61",   "1110",  "5785",
};
constexpr size_t kQuantosBenchMunicipios = std::size(kCodigosBenchMunicipios);

// Must stay the first benchmark of the program: it pays for reading the tables.
void BM_MunicipiosPrimeiraChamada(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CodigoTOMParaIBGENFSe("8801"));
}
BENCHMARK(BM_MunicipiosPrimeiraChamada)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_CodigoIBGEParaCidadeNFSe(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CodigoIBGEParaCidadeNFSe(kCodigosBenchMunicipios[i]));
    i = (i + 1) % kQuantosBenchMunicipios;
  }
}
BENCHMARK(BM_CodigoIBGEParaCidadeNFSe)->Iterations(1000000);

void BM_CodigoIBGEParaTOMNFSe(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CodigoIBGEParaTOMNFSe(kCodigosBenchMunicipios[i]));
    i = (i + 1) % kQuantosBenchMunicipios;
  }
}
BENCHMARK(BM_CodigoIBGEParaTOMNFSe)->Iterations(1000000);

void BM_CodigoTOMParaIBGENFSe(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CodigoTOMParaIBGENFSe(kTOMsBenchMunicipios[i]));
    i = (i + 1) % kQuantosBenchMunicipios;
  }
}
BENCHMARK(BM_CodigoTOMParaIBGENFSe)->Iterations(1000000);

}  // namespace
}  // namespace orvo::nfse_legacy
