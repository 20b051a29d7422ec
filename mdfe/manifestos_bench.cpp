// The MDF-e document list at work: a road manifest of a carrier with 50 unloading municipalities
// of 10 CT-e each, from the monitor's INI form to the signed manifest with its QR code that
// passes the mode's and the manifest's schemas (kept compiled between runs).
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dfe/dfe_util.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/manifestos.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/xml/mdfe_bench_documento.h"
#include "mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/process_memory.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::mdfe;

// The manifest's INI form: 50 unloading municipalities of 10 CT-e each.
std::string IniDoManifesto() {
  TMDFe m;
  bench::ManifestoDeBench tamanho;
  tamanho.ctes = 10;
  tamanho.unidades = false;
  bench::Montar(m, tamanho);
  m.rodo.veicTracao.UF = "SP";
  TMDFeXmlWriter(m).GerarXml();  // the key the INI form carries
  return TMDFeIniWriter(&m).GravarIni();
}

void BM_MDFe50MunicipiosIniAssinadoValidado(benchmark::State& state) {
  const fs::path dados = bench::PastaDeDados();
  TOrvoMDFe mdfe;
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().SetPathSchemas((dados / "schemas/mdfe/PL_MDFe_300b_NT012025_1.03").string());
  conf.Arquivos().Salvar = false;
  conf.WebServices().SetUF("SP");
  dfe::TDFeSSL& ssl = mdfe.SSL();
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha("minhasenha");
  ssl.SetArquivoPFX((dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
  const std::string ini = IniDoManifesto();
  for (auto _ : state) {
    mdfe.Manifestos().Clear();
    mdfe.Manifestos().LoadFromIni(ini);
    TManifesto& m = *mdfe.Manifestos().Items(0);
    m.Assinar();
    try {
      m.Validar();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    benchmark::DoNotOptimize(m.XMLAssinado().data());
  }
}
BENCHMARK(BM_MDFe50MunicipiosIniAssinadoValidado)->Unit(benchmark::kMillisecond);

}  // namespace
