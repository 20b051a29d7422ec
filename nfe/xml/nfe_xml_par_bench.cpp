// nfe/xml/nfe_xml_par_bench.cpp — an NF-e the peers also read, named by ORVO_PAR_NFE (`make bench`
// gives the peers' own test document): read into the component's list as the monitor reads a
// document (BM_NFeDoParLer), and written back to its text (BM_NFeDoParEscrever).
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/security/dfe_bench_support.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"

namespace {

using namespace orvo;

void BM_NFeDoParLer(benchmark::State& state) {
  const std::string texto = dfe::bench::DocumentoDoPar(state, "ORVO_PAR_NFE");
  nfe::TOrvoNFe componente;
  for (auto _ : state) {
    componente.NotasFiscais().Clear();
    if (texto.empty() || !componente.NotasFiscais().LoadFromString(texto)) {
      state.SkipWithError("not read");
      break;
    }
  }
}
BENCHMARK(BM_NFeDoParLer)->Unit(benchmark::kMicrosecond);

void BM_NFeDoParEscrever(benchmark::State& state) {
  const std::string texto = dfe::bench::DocumentoDoPar(state, "ORVO_PAR_NFE");
  nfe::TOrvoNFe componente;
  if (texto.empty() || !componente.NotasFiscais().LoadFromString(texto)) {
    state.SkipWithError("not read");
    return;
  }
  nfe::NotaFiscal& nota = *componente.NotasFiscais()[0];
  for (auto _ : state) benchmark::DoNotOptimize(nota.GerarXML().size());
}
BENCHMARK(BM_NFeDoParEscrever)->Unit(benchmark::kMicrosecond);

}  // namespace
