// A synchronous batch of 50 RPS of the ABRASF 2.0x layout, from the notes to the message ready to
// send: every RPS written and signed with the shared data's test certificate, the batch message
// built and checked against the layout's schema (compiled once and kept by the validation back
// end, as in the monitor).
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

// A municipality of the layout that signs each RPS; no service is called.
class TProvedorAbrasf2Bench : public teste::TProvedorAbrasf2SoEmissao {
 public:
  using TProvedorAbrasf2SoEmissao::TProvedorAbrasf2SoEmissao;
  void ConfigurarProvedor() override {
    TProvedorAbrasf2SoEmissao::ConfigurarProvedor();
    ConfigAssinar().Rps = true;
  }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo) override { return nullptr; }
};

void BM_LoteAbrasf2De50RpsAssinadoValidado(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  // The schemas folder names the layout's schema as the provider's "nfse.xsd".
  const fs::path esquemas = fs::temp_directory_path() / ("orvo-abrasf2-bench-" + std::to_string(::getpid()));
  const fs::path origem = dados / "schemas" / "nfse-providers" / "abrasf-2.02";
  fs::create_directories(esquemas);
  fs::create_symlink(origem / "nfse v2 02.xsd", esquemas / "nfse.xsd");
  fs::create_symlink(origem / "xmldsig-core-schema20020212.xsd", esquemas / "xmldsig-core-schema20020212.xsd");
  {
    TOrvoNFSeX componente;
    teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve202, dados, esquemas);
    auto provedor = TOrvoNFSeXProvider::Criar<TProvedorAbrasf2Bench>(&componente);
    componente.DefinirProvider(provedor);
    for (int i = 1; i <= 50; ++i) teste::PreencherRpsDaBancada(componente.NotasFiscais().New()->NFSe(), i);

    for (auto _ : state) {
      TNFSeEmiteResponse r;
      r.NumeroLote = "12";
      r.ModoEnvio = TmodoEnvio::meLoteSincrono;
      r.MinRps = 1;
      r.MaxRps = 50;
      provedor->MontarPedidoEmissao(r);
      provedor->ConferirSchema(r, TMetodo::tmRecepcionarSincrono);
      if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
      benchmark::DoNotOptimize(r.ArquivoEnvio.data());
    }
  }
  fs::remove_all(esquemas);
  rtl::SetLocalClock(nullptr);
}
BENCHMARK(BM_LoteAbrasf2De50RpsAssinadoValidado)->Unit(benchmark::kMillisecond);

}  // namespace
