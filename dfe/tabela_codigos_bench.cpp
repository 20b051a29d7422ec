// dfe/tabela_codigos_bench.cpp — the code-table conversions the XML writers and readers make for
// every coded field: writing a code, reading it strictly and leniently, over the longest shared
// tables (34 CST situations of ICMS, 96 event types) and a mid-sized one (19 IBS/CBS codes).
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/qzd_conversao.h"

namespace orvo::dfe {
namespace {

void BM_TabelaEscreverCodigo(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CSTIBSCBSParaTexto(static_cast<TCSTIBSCBS>(i)));
    i = (i + 1) % 19;
  }
}
BENCHMARK(BM_TabelaEscreverCodigo);

void BM_TabelaLerCodigoExato(benchmark::State& state) {
  const std::string codigos[] = {"000", "410", "830", "", "200"};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextoParaCSTIBSCBS(codigos[i]));
    i = (i + 1) % 5;
  }
}
BENCHMARK(BM_TabelaLerCodigoExato);

void BM_TabelaLerCodigoTolerante(benchmark::State& state) {
  const std::string codigos[] = {"00", "90part", "61", "SN", "20part"};
  int i = 0;
  for (auto _ : state) {
    bool ok = false;
    benchmark::DoNotOptimize(CodigoParaCSTIcms(ok, codigos[i]));
    i = (i + 1) % 5;
  }
}
BENCHMARK(BM_TabelaLerCodigoTolerante);

void BM_TabelaLerEventoDaFamilia(benchmark::State& state) {
  const std::string codigos[] = {"110110", "112150", "110112", "999999"};
  int i = 0;
  for (auto _ : state) {
    bool ok = false;
    benchmark::DoNotOptimize(CodigoParaTpEventoDFe(ok, codigos[i], "NFe"));
    i = (i + 1) % 4;
  }
}
BENCHMARK(BM_TabelaLerEventoDaFamilia);

}  // namespace
}  // namespace orvo::dfe
