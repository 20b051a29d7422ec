// Reading back the road CT-e 4.00 of a large carrier (1,000 NF-e keys, each with a sealed
// transport unit) as the CT-e component loads it: the processed XML with its protocol, parsed
// and read into a model.
#include <benchmark/benchmark.h>

#include <string>

#include "cte/xml/cte_xml_bench_documento.h"
#include "cte/xml/cte_xml_reader.h"
#include "cte/xml/cte_xml_writer.h"
#include "platform/rtl/process_memory.h"

namespace {

using namespace orvo;
using namespace orvo::cte;
using namespace orvo::cte::bench;

const bool kMemoriaComoNoMonitor = [] {
  rtl::KeepFreedMemoryForReuse();
  return true;
}();

void BM_LerCTeRodoviarioCom1000NFe(benchmark::State& state) {
  TCTe origem;
  MontarCTeCom1000NFe(origem);
  origem.procCTe.nProt = "324210000012345";
  origem.procCTe.cStat = 100;
  origem.procCTe.chCTe = "24210231626841000132570010000007811746401259";
  TCTeXmlWriter writer(origem);
  writer.GerarXml();
  const std::string xml = writer.Document().Xml();

  TCTe cte;
  TCTeXmlReader leitor(&cte);
  leitor.Arquivo = xml;
  for (auto _ : state) {
    leitor.LerXml();
    benchmark::DoNotOptimize(cte.infCTeNorm.infDoc.infNFe.Count());
  }
  state.counters["NFe"] = static_cast<double>(cte.infCTeNorm.infDoc.infNFe.Count());
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LerCTeRodoviarioCom1000NFe)->Unit(benchmark::kMillisecond);

}  // namespace
