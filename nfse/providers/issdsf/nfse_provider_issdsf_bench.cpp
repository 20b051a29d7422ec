// A synchronous ISSDSF batch of 50 notes, from the notes to the message ready to send: each note's
// certificate-signed text (RSA-SHA1), its RPS document with its SHA-1 digest, the batch header and
// the batch signed with the same test certificate. Measured beside the ABRASF 2.0x batch of 50
// RPS signed with XML-DSig (nfse/abrasf/nfse_provider_abrasf_v2_bench.cpp).
//
// Finds the shared data as the tests do (ORVO_SHARED_DATA, else beside the sources).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/issdsf/nfse_issdsf_test_support.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

void BM_LoteISSDSFDe50NotasAssinadas(benchmark::State& state) {
  const fs::path dados = orvo::testing::SharedDataDir();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  {
    TOrvoNFSeX componente;
    teste::PrepararComponenteDaBancada(componente, TVersaoNFSe::ve100, dados,
                                       dados / "schemas" / "nfse-providers" / "ISSDSF");
    auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSDSF>(&componente);
    componente.DefinirProvider(provedor);
    for (int i = 1; i <= 50; ++i) {
      TNFSe& n = componente.NotasFiscais().New()->NFSe();
      teste::PreencherNotaISSDSF(n);
      n.IdentificacaoRps.Numero = std::to_string(i);
    }

    for (auto _ : state) {
      TNFSeEmiteResponse r;
      r.NumeroLote = "12";
      r.ModoEnvio = TmodoEnvio::meLoteSincrono;
      r.MaxRps = 50;
      provedor->MontarPedidoEmissao(r);
      provedor->AssinarPedidoEmissao(r);
      if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
      benchmark::DoNotOptimize(r.ArquivoEnvio.data());
    }
  }
  rtl::SetLocalClock(nullptr);
}
BENCHMARK(BM_LoteISSDSFDe50NotasAssinadas)->Unit(benchmark::kMillisecond);

}  // namespace
