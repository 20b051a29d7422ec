// Fill, cut and digit filtering of short ASCII fields, as every fixed-width record and every
// document number goes through them. The "allocs" counter is the heap allocations per call:
// a result that fits the string's own buffer must need none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace orvo::foundation;

template <class F>
void Run(benchmark::State& state, F f) {
  const long before = g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(f());
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_CompletarADireita(benchmark::State& state) {
  std::string texto = "CAFE EXPRESSO";
  Run(state, [&] { return CompletarADireita(texto, 15, U' '); });
}
BENCHMARK(BM_CompletarADireita);

void BM_CompletarAEsquerdaCortando(benchmark::State& state) {
  std::string texto = "123456789012345678901234567890";
  Run(state, [&] { return CompletarAEsquerda(texto, 10, U'0'); });
}
BENCHMARK(BM_CompletarAEsquerdaCortando);

void BM_PreencherComZeros(benchmark::State& state) {
  std::string texto = " 4711 ";
  Run(state, [&] { return PreencherComZeros(texto, 9); });
}
BENCHMARK(BM_PreencherComZeros);

void BM_InteiroComZeros(benchmark::State& state) {
  Run(state, [] { return InteiroComZeros(4711, 9); });
}
BENCHMARK(BM_InteiroComZeros);

void BM_FiltrarDigitosCnpj(benchmark::State& state) {
  std::string texto = "12.345.678/0001-95";
  Run(state, [&] { return FiltrarDigitos(texto); });
}
BENCHMARK(BM_FiltrarDigitosCnpj);

void BM_FiltrarDigitosChave(benchmark::State& state) {
  // A 44-digit access key written in blocks: the result no longer fits the small buffer.
  std::string texto = "3524 0512 3456 7800 0195 5500 1000 0000 1210 0000 1234";
  Run(state, [&] { return FiltrarDigitos(texto); });
}
BENCHMARK(BM_FiltrarDigitosChave);

}  // namespace
