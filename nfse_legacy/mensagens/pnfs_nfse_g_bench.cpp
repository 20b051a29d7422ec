// nfse_legacy/mensagens/pnfs_nfse_g_bench.cpp — the body of a 50-RPS ABRASF 2.0x batch, as the
// batch-send client builds it for every send.
#include <benchmark/benchmark.h>

#include <string>

#include "nfse_legacy/mensagens/pnfs_nfse_g.h"

namespace orvo::nfse_legacy {
namespace {

void BM_EnviarLote50Rps(benchmark::State& state) {
  std::string notas;
  for (int i = 0; i < 50; ++i) {
    notas += "<Rps><InfDeclaracaoPrestacaoServico Id=\"R" + std::to_string(i) +
             "\"><Rps><IdentificacaoRps><Numero>" + std::to_string(i) +
             "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>" + std::string(1500, 'x') +
             "</InfDeclaracaoPrestacaoServico></Rps>";
  }
  for (auto _ : state) {
    TNFSeG g;
    g.Provedor = proABase;
    g.VersaoNFSe = ve200;
    g.VersaoDados = "2.02";
    g.Identificador = "Id";
    g.SetCNPJ("11222333000181");
    g.IM = "12345";
    g.NumeroLote = "1";
    g.QtdeNotas = 50;
    g.Notas = notas;
    benchmark::DoNotOptimize(g.Gera_DadosMsgEnviarLote());
  }
}
BENCHMARK(BM_EnviarLote50Rps);

}  // namespace
}  // namespace orvo::nfse_legacy
