// Writing a road CT-e 4.00 of a large carrier: 1,000 NF-e keys, each with a sealed transport
// unit, built into the document tree and serialised, as the CT-e component does for every trip.
#include <benchmark/benchmark.h>

#include <string>

#include "cte/xml/cte_xml_bench_documento.h"
#include "cte/xml/cte_xml_writer.h"

namespace {

using namespace orvo;
using namespace orvo::cte;
using namespace orvo::cte::bench;

void BM_CTeRodoviarioCom1000NFe(benchmark::State& state) {
  TCTe cte;
  MontarCTeCom1000NFe(cte);
  TCTeXmlWriter writer(cte);
  for (auto _ : state) {
    writer.GerarXml();
    std::string xml = writer.Document().Xml();
    benchmark::DoNotOptimize(xml);
  }
  state.counters["alertas"] = static_cast<double>(writer.ListaDeAlertas.Count());
}
BENCHMARK(BM_CTeRodoviarioCom1000NFe)->Unit(benchmark::kMillisecond);

}  // namespace
