// Reading back a road MDF-e of a carrier with 50 unloading municipalities of 20 CT-e each
// (every CT-e with a transport unit): the processed XML with its protocol through the XML
// reader, and the same document's INI text through the INI reader.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/xml/mdfe_bench_documento.h"
#include "mdfe/xml/mdfe_xml_reader.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace {

using namespace orvo;
using namespace orvo::mdfe;

// The processed document: the written MDF-e with its authorisation protocol.
std::string XmlProcessado(TMDFe& m) {
  m.procMDFe.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  m.procMDFe.nProt = "935240000001234";
  m.procMDFe.cStat = 100;
  m.procMDFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 14, 31, 5, 0);
  TMDFeXmlWriter w(m);
  w.GerarXml();
  return w.Document().Xml();
}

void BM_MDFe1000CTeLerXml(benchmark::State& state) {
  TMDFe origem;
  bench::Montar(origem);
  const std::string xml = XmlProcessado(origem);
  for (auto _ : state) {
    TMDFe m;
    TMDFeXmlReader r(&m);
    r.Arquivo = xml;
    r.LerXml();
    benchmark::DoNotOptimize(m.infDoc.infMunDescarga.Count());
  }
}
BENCHMARK(BM_MDFe1000CTeLerXml)->Unit(benchmark::kMillisecond);

void BM_MDFe1000CTeLerIni(benchmark::State& state) {
  TMDFe origem;
  bench::Montar(origem);
  XmlProcessado(origem);  // sets the Id the INI writer checks
  const std::string ini = TMDFeIniWriter(&origem).GravarIni();
  for (auto _ : state) {
    TMDFe m;
    TMDFeIniReader(&m).LerIni(ini);
    benchmark::DoNotOptimize(m.infDoc.infMunDescarga.Count());
  }
}
BENCHMARK(BM_MDFe1000CTeLerIni)->Unit(benchmark::kMillisecond);

}  // namespace
