// nfse/danfse/danfse_rl_bench.cpp — the portrait DANFSe of a note with 20 service items, and the
// national DANFSe of a national note, each written as PDF bytes in memory, the way
// "NFSE.ImprimirDANFSePDF" makes them. Target: under 40 ms each on one core.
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

void BM_DanfseNacionalPdf(benchmark::State& state) {
  nfse::TOrvoNFSeX componente;
  auto provedor = nfse::TOrvoNFSeXProvider::Criar<nfse::teste::TProvedorDeTeste>(&componente);
  componente.DefinirProvider(provedor);
  componente.Configuracoes().Geral().Provedor = nfse::TnfseProvedor::proPadraoNacional;
  nfse::TOrvoNFSeXDANFSeRL danfse;
  danfse.SetOrvoNFSe(&componente);
  nfse::TNFSe nota = nfse::teste_danfse::NotaCompleta("1255");
  nota.infNFSe.emit.RazaoSocial = nota.Prestador.RazaoSocial;
  nota.infNFSe.emit.Endereco = nota.Prestador.Endereco;
  nota.infNFSe.valores.BaseCalculo = 1500;
  nota.infNFSe.valores.ValorIss = 30;
  nota.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 12.74;
  std::string pdf;
  for (auto _ : state) {
    pdf.clear();
    danfse.ImprimirDANFSePDF(pdf, &nota);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_DanfseNacionalPdf)->Unit(benchmark::kMillisecond);

}  // namespace
