// nfse/danfse/danfse_rl_bench.cpp — the portrait DANFSe of a note with 20 service items, written
// as PDF bytes in memory, the way "NFSE.ImprimirDANFSePDF" makes them. Target: under 40 ms on one
// core.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse/danfse/danfse_test_support.h"

namespace {

using namespace orvo;

void BM_DanfsePdf20Itens(benchmark::State& state) {
  nfse::TOrvoNFSeX componente;
  auto provedor = nfse::TOrvoNFSeXProvider::Criar<nfse::teste::TProvedorDeTeste>(&componente);
  componente.DefinirProvider(provedor);
  provedor->ConfigGeral().DetalharServico = true;
  nfse::TOrvoNFSeXDANFSeRL danfse;
  danfse.SetOrvoNFSe(&componente);
  danfse.ImprimeCanhoto = true;
  nfse::TNFSe nota = nfse::teste_danfse::NotaCompleta();
  for (int i = 0; i < 20; ++i)
    nfse::teste_danfse::AdicionarItem(nota, "Peça de reposição número " + std::to_string(i + 1), i + 1, 12.5);
  std::string pdf;
  for (auto _ : state) {
    pdf.clear();
    danfse.ImprimirDANFSePDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_DanfsePdf20Itens)->Unit(benchmark::kMillisecond);

}  // namespace
