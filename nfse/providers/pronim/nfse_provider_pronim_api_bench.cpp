// One Pronim emission put together as the provider sends it: the DPS written and signed, saved
// plain, gzip-compressed and Base64-encoded, and the JSON batch built around it (no exchange).
#include <benchmark/benchmark.h>

#include <fstream>

#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/providers/pronim/nfse_provider_pronim_api.h"

namespace {

using namespace orvo;
using namespace orvo::nfse;
using namespace orvo::nfse::teste;

void BM_EmissaoPronimDeUmDpsMontada(benchmark::State& state) {
  const auto relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
  {
    orvo::testing::TempDir pasta;
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[Pronim]\r\nVersao=1.01\r\nParams=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n"
           "Provedor=Pronim\r\nHomRecepcionar=https://127.0.0.1/pronim\r\n";
    TOrvoNFSeX nfse;
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    auto* provedor = dynamic_cast<TOrvoNFSeProviderPronimAPIPropria*>(nfse.Provider().get());
    if (provedor == nullptr) state.SkipWithError("o provedor Pronim não foi escolhido");
    PreencherNota(nfse.NotasFiscais().New()->NFSe());
    for (auto _ : state) {
      if (provedor == nullptr) break;
      TNFSeEmiteResponse resposta;
      resposta.ModoEnvio = TmodoEnvio::meUnitario;
      provedor->MontarPedidoEmissao(resposta);
      const std::string corpo = provedor->MontarCorpoEnvio(resposta.ArquivoEnvio, TMetodo::tmGerar);
      if (resposta.Erros.Count() > 0 || corpo.size() < 100) state.SkipWithError("a emissão não foi montada");
      benchmark::DoNotOptimize(corpo.data());
    }
  }
  rtl::SetLocalClock(relogio);
}
BENCHMARK(BM_EmissaoPronimDeUmDpsMontada)->Unit(benchmark::kMillisecond);

}  // namespace
