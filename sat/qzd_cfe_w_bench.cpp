// Writing a 500-item sale (the most a CF-e holds) as the sale data for the device and as the
// whole CF-e, both through the model as the SAT component does.
#include <benchmark/benchmark.h>

#include <string>

#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"

namespace {

using namespace orvo::sat;

void Montar500Itens(TCFe& cfe) {
  teste::PreencherVenda(cfe);
  while (cfe.Det.Count() < 500) {
    TDetCollectionItem* item = cfe.Det.Add();
    *item = *cfe.Det[cfe.Det.Count() % 3];
    item->nItem = cfe.Det.Count();
  }
}

void BM_CFe500ItensDadosDaVendaECompleto(benchmark::State& state) {
  TCFe cfe;
  Montar500Itens(cfe);
  for (auto _ : state) {
    const std::string venda = cfe.GerarXML(true);
    const std::string completo = cfe.GerarXML(false);
    benchmark::DoNotOptimize(venda.data());
    benchmark::DoNotOptimize(completo.data());
  }
}
BENCHMARK(BM_CFe500ItensDadosDaVendaECompleto)->Unit(benchmark::kMillisecond);

}  // namespace
