// cte/reports/dacte_rl_bench.cpp — the portrait DACTE written as PDF bytes in memory, the way
// "CTE.ImprimirDACTEPDF" makes them: a two-page CT-e (30 NF-e) and a three-page one (150 NF-e).
#include <benchmark/benchmark.h>

#include <string>

#include "cte/model/cte_classes.h"
#include "cte/reports/dacte_rl_class.h"
#include "cte/xml/cte_xml_test_documentos.h"

namespace {

using namespace orvo;

void DactePdf(benchmark::State& state) {
  cte::TCTe d;
  cte::testes::PreencherCTe(d);
  d.infCTe.Id = "CTe" + cte::testes::ChaveCTe(781);
  d.procCTe.cStat = 100;
  d.procCTe.nProt = "324210000012345";
  d.infCTeSupl.qrCodCTe = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + cte::testes::ChaveCTe(781);
  d.infCTeNorm.infDoc.infNFe.Clear();
  for (int i = 0; i < state.range(0); ++i)
    d.infCTeNorm.infDoc.infNFe.New()->chave = cte::testes::ChaveDoEmitente(55, 1000 + i);
  cte::TOrvoCTeDACTeRL dacte;
  std::string pdf;
  for (auto _ : state) {
    dacte.ImprimirDACTePDF(pdf, &d);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
// Under 40 ms for two pages and 60 ms for three, on one core.
BENCHMARK(DactePdf)->Arg(30)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace
