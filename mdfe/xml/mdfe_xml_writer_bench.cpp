// Writing a road MDF-e of a carrier with 50 unloading municipalities of 20 CT-e each (every
// CT-e with a transport unit), and signing and validating it with the compiled schema kept
// between runs, as the MDF-e component does for a large manifest.
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dfe/dfe_util.h"
#include "dfe/security/dfe_ssl.h"
#include "mdfe/xml/mdfe_bench_documento.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::mdfe;

void Configurar(dfe::TDFeSSL& ssl, const fs::path& dados) {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX((dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
}

void BM_MDFe1000CTeEscrever(benchmark::State& state) {
  TMDFe m;
  bench::Montar(m);
  TMDFeXmlWriter writer(m);
  for (auto _ : state) {
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();
    benchmark::DoNotOptimize(xml.data());
  }
  if (writer.ListaDeAlertas.Count() > 0) state.SkipWithError(writer.ListaDeAlertas[0].c_str());
}
BENCHMARK(BM_MDFe1000CTeEscrever)->Unit(benchmark::kMillisecond);

void BM_MDFe1000CTeAssinarValidar(benchmark::State& state) {
  const fs::path dados = bench::PastaDeDados();
  const std::string esquema = (dados / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03/mdfe_v3.00.xsd").string();
  dfe::TDFeSSL ssl;
  Configurar(ssl, dados);
  TMDFe m;
  bench::Montar(m);
  TMDFeXmlWriter writer(m);
  writer.GerarXml();
  const std::string xml = writer.Document().Xml();
  std::string msg;
  for (auto _ : state) {
    const std::string assinado = ssl.Assinar(xml, "MDFe", "infMDFe");
    if (!ssl.Validar(assinado, esquema, msg)) state.SkipWithError(msg.c_str());
    benchmark::DoNotOptimize(assinado.data());
  }
}
BENCHMARK(BM_MDFe1000CTeAssinarValidar)->Unit(benchmark::kMillisecond);

}  // namespace
