// Writing a 500-item sale (the most a CF-e holds) as the sale data for the device and as the
// whole CF-e, both through the model as the SAT component does. The process keeps freed
// memory for reuse, as the monitor program does from its start.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/rtl/process_memory.h"
#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"

namespace {

using namespace orvo::sat;

const bool kMemoriaComoNoMonitor = [] {
  orvo::rtl::KeepFreedMemoryForReuse();
  return true;
}();

void BM_CFe500ItensDadosDaVendaECompleto(benchmark::State& state) {
  TCFe cfe;
  teste::PreencherVendaComItens(cfe, 500);
  for (auto _ : state) {
    const std::string venda = cfe.GerarXML(true);
    const std::string completo = cfe.GerarXML(false);
    benchmark::DoNotOptimize(venda.data());
    benchmark::DoNotOptimize(completo.data());
  }
}
BENCHMARK(BM_CFe500ItensDadosDaVendaECompleto)->Unit(benchmark::kMillisecond);

}  // namespace
