// reports/danfe_rl_bench.cpp — the portrait DANFE of an NF-e of 100 and of 990 items written as
// PDF bytes in memory, the way "NFE.ImprimirDANFEPDF" makes it.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "reports/danfe_rl.h"

namespace {

using namespace orvo;

nfe::TNFe Documento(int itens) {
  nfe::TNFe nota;
  nfe::MontarNFe990Itens(nota);
  nota.infNFe.ID = "NFe35250306157250000116550010000003211246813570";
  while (nota.Det.Count() > itens) nota.Det.Delete(nota.Det.Count() - 1);
  nota.InfAdic.infCpl = "Pedido 4711; entrega no período da manhã.";
  return nota;
}

void BM_DanfeRetratoPdf(benchmark::State& state) {
  const nfe::TNFe nota = Documento(static_cast<int>(state.range(0)));
  reports::TOrvoNFeDANFeRL danfe;
  std::string pdf;
  for (auto _ : state) {
    danfe.ImprimirDANFEPDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_DanfeRetratoPdf)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace
