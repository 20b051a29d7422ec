// foundation/documents/validador_bench.cpp — the one-call validators as the business-rule
// checks of every document call them, and the masks of the printed forms.
#include <benchmark/benchmark.h>

#include "foundation/documents/mascaras.h"
#include "foundation/documents/validador.h"

namespace orvo::foundation {
namespace {

void BM_ErroDoCPF(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDoCPF("111.444.777-35"));
}
BENCHMARK(BM_ErroDoCPF);

void BM_ErroDoCNPJ(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDoCNPJ("11.222.333/0001-81"));
}
BENCHMARK(BM_ErroDoCNPJ);

void BM_ErroDoCNPJAlfanumerico(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDoCNPJ("12.ABC.345/01DE-35"));
}
BENCHMARK(BM_ErroDoCNPJAlfanumerico);

void BM_ErroDoCNPJouCPF(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDoCNPJouCPF("11222333000181"));
}
BENCHMARK(BM_ErroDoCNPJouCPF);

void BM_ErroDaInscricaoEstadualSP(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDaInscricaoEstadual("110.042.490.114", "SP"));
}
BENCHMARK(BM_ErroDaInscricaoEstadualSP);

void BM_ErroDaInscricaoEstadualMG(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDaInscricaoEstadual("062.307.904/0081", "MG"));
}
BENCHMARK(BM_ErroDaInscricaoEstadualMG);

void BM_ErroDoGTIN(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDoGTIN("7891000315507"));
}
BENCHMARK(BM_ErroDoGTIN);

void BM_ErroDoCPFInvalido(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErroDoCPF("123.456.789-00"));
}
BENCHMARK(BM_ErroDoCPFInvalido);

void BM_MascararCNPJouCPF(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MascararCNPJouCPF("11222333000181"));
}
BENCHMARK(BM_MascararCNPJouCPF);

void BM_MascararTelefone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MascararTelefone("(011) 95555-4444"));
}
BENCHMARK(BM_MascararTelefone);

}  // namespace
}  // namespace orvo::foundation
