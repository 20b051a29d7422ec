// sat/reports/sat_extrato_fortes_bench.cpp — the CF-e receipt that prints at every sale: a 30-item
// sale receipt with its two barcodes and QR code laid out and written as PDF in memory, with the
// items on one line and on two.
#include <benchmark/benchmark.h>

#include <string>

#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"
#include "sat/reports/sat_extrato_fortes.h"
#include "sat/reports/sat_extrato_test_support.h"

namespace orvo::sat {
namespace {

void BM_Extrato30ItensEmPdf(benchmark::State& state) {
  TCFe cfe;
  teste::PreencherVendaComItens(cfe, 30);
  cfe.infCFe.ID = std::string("CFe") + teste::kChaveVenda;
  TOrvoSATExtratoFortes extrato;
  extrato.ImprimeEmUmaLinha = state.range(0) == 1;
  for (auto _ : state) {
    std::string pdf;
    extrato.ImprimirExtrato(pdf, &cfe);
    benchmark::DoNotOptimize(pdf);
  }
}
BENCHMARK(BM_Extrato30ItensEmPdf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvo::sat
