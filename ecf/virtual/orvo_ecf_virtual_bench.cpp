// A 20-item coupon with payment and close on the virtual printer, the state file rewritten
// whole after every step (in a temporary folder; on tmpfs where /tmp is one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ecf/orvo_ecf.h"
#include "ecf/virtual/orvo_ecf_virtual.h"
#include "tests/support/test_support.h"

namespace {

void CupomDeVinteItens(benchmark::State& state) {
  orvo::testing::TempDir pasta;
  orvo::ecf::TOrvoECFVirtual impressora;
  impressora.SetPastaDados(pasta.path().string());
  orvo::ecf::TOrvoECF ecf;
  impressora.SetECF(&ecf);
  ecf.SetModelo(orvo::ecf::ecfECFVirtual);
  ecf.SetPorta("virtual");
  ecf.Ativar();
  for (auto _ : state) {
    ecf.AbreCupom();
    for (int i = 0; i < 20; ++i) ecf.VendeItem(std::to_string(i + 1), "PRODUTO", "FF", 1, 1.25);
    ecf.SubtotalizaCupom();
    ecf.EfetuaPagamento("01", 30.00);
    ecf.FechaCupom();
  }
  ecf.Desativar();
}
BENCHMARK(CupomDeVinteItens)->Unit(benchmark::kMillisecond);

}  // namespace
