// The Fortaleza RPS at the size a builder's note reaches: a note with every Fortaleza group and
// 1000 reimbursement documents written by the provider's writer, from the note to the document
// text (target: under 30 ms on one core).
#include <benchmark/benchmark.h>

#include <string>

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/issfortaleza/nfse_provider_issfortaleza.h"
#include "nfse/providers/issfortaleza/nfse_w_issfortaleza_test_support.h"

namespace {

using namespace orvo;
using namespace orvo::nfse;

void BM_RpsFortalezaCom1000Documentos(benchmark::State& state) {
  TOrvoNFSeX componente;
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proISSFortaleza;
  componente.Configuracoes().Geral().SetVersao(TVersaoNFSe::ve100);
  auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSFortaleza>(&componente, kLinhaISSFortaleza);
  componente.DefinirProvider(provedor);
  TNFSe nota;
  teste::PreencherNotaFortaleza(nota);
  nota.IBSCBS.valores.gReeRepRes.documentos.Clear();
  for (int i = 0; i < 1000; ++i)
    teste::AdicionarDocumentoFortaleza(nota, 1 + i % 28, 2, TtpReeRepRes::trrr01, 10 + i);
  size_t bytes = 0;
  for (auto _ : state) {
    auto escritor = provedor->InstanciarGravadorXml(nota);
    escritor->GerarXml();
    const std::string xml = escritor->Document().Xml();
    bytes = xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RpsFortalezaCom1000Documentos)->Unit(benchmark::kMillisecond);

}  // namespace
