// cte/reports/dacte_par_bench.cpp — the DACTE of a CT-e the peers also print, named by
// ORVO_PAR_CTE: the XML read and the PDF written in memory, each round, as a peer does it.
#include <benchmark/benchmark.h>

#include <string>

#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl_class.h"
#include "cte/xml/cte_xml_reader.h"
#include "dfe/security/dfe_bench_support.h"

namespace {

using namespace orvo;

void BM_DacteDoParPdf(benchmark::State& state) {
  cte::TOrvoCTeDACTeRL dacte;
  dfe::bench::FormularioDoPar<cte::TCTe, cte::TCTeXmlReader>(
      state, "ORVO_PAR_CTE", [&](std::string& pdf, const cte::TCTe& documento) {
        dacte.ImprimirDACTePDF(pdf, &documento);
      });
}
BENCHMARK(BM_DacteDoParPdf)->Unit(benchmark::kMillisecond);

}  // namespace
