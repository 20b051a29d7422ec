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
  reports::TOrvoNFeDANFeRL danfe;
  dfe::bench::FormularioDoPar<nfe::TNFe, nfe::TNFeXmlReader>(
      state, "ORVO_PAR_NFE", [&](std::string& pdf, const nfe::TNFe& documento) {
        danfe.ImprimirDANFEPDF(pdf, &documento);
      });
}
BENCHMARK(BM_DanfeDoParPdf)->Unit(benchmark::kMillisecond);

}  // namespace
