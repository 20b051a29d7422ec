// nfe/reports/danfe_rl_bench.cpp — the portrait DANFE of an NF-e of 100 and of 990 items, and the
// landscape DANFE of 100 items, written as PDF bytes in memory, the way "NFE.ImprimirDANFEPDF"
// makes them.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "nfe/reports/danfe_rl.h"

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

void DanfePdf(benchmark::State& state, dfe::TOrvoTipoImpressao tipo) {
  const nfe::TNFe nota = Documento(static_cast<int>(state.range(0)));
  reports::TOrvoNFeDANFeRL danfe;
  danfe.SetTipoDANFE(tipo);
  std::string pdf;
  for (auto _ : state) {
    danfe.ImprimirDANFEPDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
void BM_DanfeRetratoPdf(benchmark::State& state) { DanfePdf(state, dfe::TOrvoTipoImpressao::tiRetrato); }
BENCHMARK(BM_DanfeRetratoPdf)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

// Within a fifth of the portrait's time for the same document.
void BM_DanfePaisagemPdf(benchmark::State& state) { DanfePdf(state, dfe::TOrvoTipoImpressao::tiPaisagem); }
BENCHMARK(BM_DanfePaisagemPdf)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
