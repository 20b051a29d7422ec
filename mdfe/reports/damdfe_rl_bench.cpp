// mdfe/reports/damdfe_rl_bench.cpp — the portrait DAMDFE of a road MDF-e listing 200 documents in
// ten unloading municipalities (three pages), written as PDF bytes in memory, the way
// "MDFE.ImprimirDAMDFEPDF" makes them. Target: under 40 ms on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"

namespace {

using namespace orvo;

mdfe::TMDFe Documento() {
  mdfe::TMDFe m;
  mdfe::testes::PreencherRodoviarioCompleto(m);
  m.infMDFe.Id = "MDFe41211022545265000108580260000004081908511405";
  m.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=41211022545265000108580260000004081908511405&tpAmb=2";
  m.procMDFe.cStat = 100;
  m.procMDFe.nProt = "941210000123456";
  m.infDoc.infMunDescarga.Clear();
  for (int i = 0; i < 10; ++i) {
    mdfe::TinfMunDescargaCollectionItem& mun = *m.infDoc.infMunDescarga.New();
    mun.xMunDescarga = "Municipio " + std::to_string(i + 1);
    for (int n = 0; n < 20; ++n) mun.infNFe.New()->chNFe = mdfe::testes::Chave(55, 1000 + 20 * i + n);
  }
  return m;
}

void BM_DamdfePdf200Documentos(benchmark::State& state) {
  const mdfe::TMDFe m = Documento();
  mdfe::TOrvoMDFeDAMDFeRL damdfe;
  damdfe.ExibirMunicipioDescarregamento = true;
  std::string pdf;
  for (auto _ : state) {
    damdfe.ImprimirDAMDFePDF(pdf, &m);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
  // The pages of the PDF (each page object names its type once).
  int paginas = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    paginas += pdf.compare(at, 12, "/Type /Pages") != 0;
  state.counters["pages"] = paginas;
}
BENCHMARK(BM_DamdfePdf200Documentos)->Unit(benchmark::kMillisecond);

}  // namespace
