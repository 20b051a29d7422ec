// The document written as its INI form, as the monitor answers some commands: the 990-item
// NF-e of the XML writer's benchmark, its key made once before the runs.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_ini_writer.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "nfe/xml/nfe_xml_writer.h"

namespace {

using namespace orvo;
using namespace orvo::nfe;

void BM_NFe990ItensGravarIni(benchmark::State& state) {
  TNFe nfe;
  MontarNFe990Itens(nfe);
  TNFeXmlWriter(nfe).GerarXml();  // gives the document its access key
  TNFeIniWriter writer(&nfe);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string ini = writer.GravarIni();
    bytes = ini.size();
    benchmark::DoNotOptimize(ini.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NFe990ItensGravarIni)->Unit(benchmark::kMillisecond);

}  // namespace
