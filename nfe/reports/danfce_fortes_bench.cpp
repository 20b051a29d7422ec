// nfe/reports/danfce_fortes_bench.cpp — the NFC-e receipt that prints at every sale: a 50-item
// receipt laid out and written as PDF in memory, in each item layout.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/reports/danfce_fortes.h"
#include "nfe/reports/danfce_fortes_test_support.h"

namespace orvo::reports {
namespace {

// Fifty items with a longer description, one with a discount.
nfe::TNFe Venda(int itens) {
  nfe::TNFe nota = testing::NFCeDeTeste(itens);
  for (int i = 0; i < itens; ++i) nota.Det[i]->Prod.xProd = "ARROZ BRANCO TIPO 1 PACOTE 5KG";
  nota.Det[3]->Prod.vDesc = rtl::Currency(1);
  return nota;
}

// Layout 0: description and values on two lines (the default); 1: all on one fitted line;
// 2: the fitted description, then the values.
void BM_Receipt50ItemsToPdf(benchmark::State& state) {
  const nfe::TNFe nota = Venda(50);
  TOrvoNFeDANFCeFortes danfce;
  danfce.SetImprimeEmUmaLinha(state.range(0) == 1);
  danfce.SetImprimeEmDuasLinhas(state.range(0) == 2);
  for (auto _ : state) {
    std::string pdf;
    danfce.ImprimirDANFEPDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_Receipt50ItemsToPdf)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::reports
