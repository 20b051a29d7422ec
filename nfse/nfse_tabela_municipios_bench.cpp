// Choosing the municipality with the built-in table: setting CodigoMunicipio resolves the
// municipality and creates its provider, as the monitor does when the NFS-e settings change.
// Alternates two municipalities of different providers so every iteration resolves anew.
#include <benchmark/benchmark.h>

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"

namespace {

using namespace orvo::nfse;

void SetCodigoMunicipio(benchmark::State& state) {
  TOrvoNFSeX componente;
  TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  geral.SetCodigoMunicipio(3550308);  // the table loaded once per component
  bool alterna = false;
  for (auto _ : state) {
    geral.SetCodigoMunicipio(alterna ? 3550308 : 4106902);
    alterna = !alterna;
    benchmark::DoNotOptimize(geral.xMunicipio());
  }
}
BENCHMARK(SetCodigoMunicipio)->Unit(benchmark::kMillisecond);

// The first resolution of a fresh component, loading the table.
void PrimeiroCodigoMunicipio(benchmark::State& state) {
  for (auto _ : state) {
    TOrvoNFSeX componente;
    componente.Configuracoes().Geral().SetCodigoMunicipio(3550308);
    benchmark::DoNotOptimize(componente.Configuracoes().Geral().xUF());
  }
}
BENCHMARK(PrimeiroCodigoMunicipio)->Unit(benchmark::kMillisecond);

}  // namespace
