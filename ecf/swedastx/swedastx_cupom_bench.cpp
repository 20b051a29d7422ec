// A coupon of 20 items through a maker's driver over a pseudo-terminal, as a point of sale prints
// one: opened, 20 items sold, subtotalled, paid and closed on the Sweda STX stand-in of the tests
// (ecf/swedastx/swedastx_test_support.h), which checks each frame, acknowledges it and answers
// block by block as the printer does. Every command waits for its answer, so the time is the
// frames' round trips through the kernel's terminal and the driver's own work. Reported: the
// median coupon ("mediana_ms") and the frames it took ("comandos").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "ecf/swedastx/swedastx_test_support.h"

namespace {

using orvo::ecf::testing::BancadaSwedaSTX;

void CupomDeVinteItensNoPty(benchmark::State& state) {
  BancadaSwedaSTX b;
  // The printer's rate table: T01 at 18 % and one more.
  b.impressora.Registrador("D4", "1800");
  b.impressora.Registrador("E4", "0500");
  // Its payment methods: "01" cash, not linked to a voucher, nothing taken yet.
  b.impressora.Registrador("B4", "DINHEIRO             ");
  b.impressora.Registrador("B2", "1");
  b.impressora.Registrador("B8", std::string(13, '0'));
  try {
    b.Ativar();
    b.D().CarregaAliquotas();
    b.D().CarregaFormasPagamento();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  std::vector<double> medidas;
  std::size_t comandos = 0;
  for (auto _ : state) {
    b.impressora.EsquecerComandos();
    const auto inicio = std::chrono::steady_clock::now();
    try {
      b.ecf.AbreCupom();
      for (int i = 0; i < 20; ++i) b.ecf.VendeItem(std::to_string(i + 1), "PRODUTO", "T01", 1, 1.25);
      b.ecf.SubtotalizaCupom();
      b.ecf.EfetuaPagamento("01", 30.00);
      b.ecf.FechaCupom();
    } catch (const std::exception& e) {
      const auto feitos = b.impressora.Comandos();
      state.SkipWithError((std::string(e.what()) + " (after " + (feitos.empty() ? "" : feitos.back()) + ")").c_str());
      return;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    state.SetIterationTime(ms / 1000.0);
    medidas.push_back(ms);
    comandos = b.impressora.Comandos().size();
  }
  std::sort(medidas.begin(), medidas.end());
  if (!medidas.empty()) state.counters["mediana_ms"] = medidas[medidas.size() / 2];
  state.counters["comandos"] = static_cast<double>(comandos);
}
BENCHMARK(CupomDeVinteItensNoPty)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
