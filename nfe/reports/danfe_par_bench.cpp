// nfe/reports/danfe_par_bench.cpp — the DANFE of an NF-e the peers also print, named by
// ORVO_PAR_NFE: the XML read and the PDF written in memory, each round, as a peer does it.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/security/dfe_bench_support.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/reports/danfe_rl.h"
#include "nfe/xml/nfe_xml_reader.h"

namespace {

using namespace orvo;

void BM_DanfeDoParPdf(benchmark::State& state) {
  const std::string texto = dfe::bench::DocumentoDoPar(state, "ORVO_PAR_NFE");
  reports::TOrvoNFeDANFeRL danfe;
  std::string pdf;
  for (auto _ : state) {
    if (texto.empty()) break;
    nfe::TNFe nota;
    nfe::TNFeXmlReader leitor(&nota);
    leitor.Arquivo = texto;
    leitor.LerXml();
    danfe.ImprimirDANFEPDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_DanfeDoParPdf)->Unit(benchmark::kMillisecond);

}  // namespace
