// mdfe/reports/damdfe_par_bench.cpp — the DAMDFE of an MDF-e the peers also print, named by
// ORVO_PAR_MDFE: the XML read and the PDF written in memory, each round, as a peer does it.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/security/dfe_bench_support.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "mdfe/xml/mdfe_xml_reader.h"

namespace {

using namespace orvo;

void BM_DamdfeDoParPdf(benchmark::State& state) {
  mdfe::TOrvoMDFeDAMDFeRL damdfe;
  dfe::bench::FormularioDoPar<mdfe::TMDFe, mdfe::TMDFeXmlReader>(
      state, "ORVO_PAR_MDFE", [&](std::string& pdf, const mdfe::TMDFe& documento) {
        damdfe.ImprimirDAMDFePDF(pdf, &documento);
      });
}
BENCHMARK(BM_DamdfeDoParPdf)->Unit(benchmark::kMillisecond);

}  // namespace
