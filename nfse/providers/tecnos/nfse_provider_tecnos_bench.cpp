// A synchronous batch of 50 Tecnos RPS from the notes to the request ready to travel: every RPS
// written in its "tcDeclaracaoPrestacaoServico" level and signed, the batch with Tecnos's Id, and
// the escaped "remessa"; beside it the same steps on the plain ABRASF 2.0x provider (the layout's
// writer, each RPS signed, the batch escaped) in the same run. Tecnos's extra steps should cost
// under a tenth of the plain batch. Neither validates: Tecnos has no schema at hand.
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/tecnos/nfse_provider_tecnos.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

// The plain layout, each RPS signed; no service is called.
class TProvedorAbrasf2AssinaRps : public teste::TProvedorAbrasf2SoEmissao {
 public:
  using TProvedorAbrasf2SoEmissao::TProvedorAbrasf2SoEmissao;
  void ConfigurarProvedor() override {
    TProvedorAbrasf2SoEmissao::ConfigurarProvedor();
    ConfigAssinar().Rps = true;
  }
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo) override { return nullptr; }
};

template <class TProvedor>
void LoteSincronoDe50RpsAssinadoEscapado(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  {
    TOrvoNFSeX componente;
    teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve201, dados, dados);
    auto provedor = TOrvoNFSeXProvider::Criar<TProvedor>(&componente);
    componente.DefinirProvider(provedor);
    for (int i = 1; i <= 50; ++i) teste::PreencherRpsDaBancada(componente.NotasFiscais().New()->NFSe(), i);

    for (auto _ : state) {
      TNFSeEmiteResponse r;
      r.NumeroLote = "12";
      r.ModoEnvio = TmodoEnvio::meLoteSincrono;
      r.MinRps = 1;
      r.MaxRps = 50;
      provedor->MontarPedidoEmissao(r);
      provedor->AssinarPedidoEmissao(r);
      if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
      const std::string remessa = EscaparMensagem(r.ArquivoEnvio);
      benchmark::DoNotOptimize(remessa.data());
    }
  }
  rtl::SetLocalClock(nullptr);
}

void BM_LoteTecnosSincronoDe50RpsAssinadoEscapado(benchmark::State& state) {
  LoteSincronoDe50RpsAssinadoEscapado<TOrvoNFSeProviderTecnos201>(state);
}
void BM_LoteAbrasf2SincronoDe50RpsAssinadoEscapado(benchmark::State& state) {
  LoteSincronoDe50RpsAssinadoEscapado<TProvedorAbrasf2AssinaRps>(state);
}
BENCHMARK(BM_LoteAbrasf2SincronoDe50RpsAssinadoEscapado)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoteTecnosSincronoDe50RpsAssinadoEscapado)->Unit(benchmark::kMillisecond);

}  // namespace
