// nfse_legacy/model/pnfs_nfse_bench.cpp — building a note of the older component as a reader or
// the command handler does (every group made, 100 service items filled), then freeing it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {
namespace {

void BM_NotaLegadaCom100Itens(benchmark::State& state) {
  for (auto _ : state) {
    auto nota = std::make_unique<TNFSe>();
    nota->IdentificacaoRps.Numero = "12345";
    nota->Tomador.RazaoSocial = "Tomador de Servicos Ltda";
    for (int i = 0; i < 100; ++i) {
      TItemServicoCollectionItem* item = nota->Servico.ItemServico.Add();
      item->Codigo = std::to_string(i);
      item->Descricao = "Servico de manutencao de equipamentos de informatica";
      item->Quantidade = 2;
      item->ValorUnitario = 150.25;
      item->ValorTotal = 300.5;
      item->Aliquota = 5;
    }
    benchmark::DoNotOptimize(nota.get());
    nota.reset();
  }
}
BENCHMARK(BM_NotaLegadaCom100Itens);

}  // namespace
}  // namespace orvo::nfse_legacy
