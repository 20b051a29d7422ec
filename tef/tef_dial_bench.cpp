// One TEF-dial card payment as a point of sale makes it, against the tests' file-exchange manager
// (tests/support/gerenciador_tef_test_support.h): the sale's whole total asked by card ("CRT"), the
// request written whole and the manager's status and approval read, the approval backed up, the
// payment made on the fiscal printer stand-in, the voucher's copies printed and the transaction
// confirmed ("CNF") once the receipt closes. The exchange's pauses go through the manager's clock
// (each returns once the manager has made a whole pass over its folder, about 0.2 ms of real time
// a pass), so what is measured is the files' round trips, not the component's waiting intervals.
// Reported: the median of the exchange's wall time ("mediana_ms"), and for the last payment the
// pauses the component asked for ("pausas") and their sum on the manager's clock ("pausas_ms"),
// which a real manager would have it wait.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Gerenciador = orvo::monitor::teste::GerenciadorTEFArquivos;
using orvo::tef::TOrvoTEFD;
using orvo::tef::TOrvoTEFDTipo;

void TrocaTefDialDeUmPagamento(benchmark::State& state) {
  orvo::testing::TempDir dir;
  Gerenciador gerenciador(dir.path() / "C", {});
  orvo::tef::teste::ECFSimulado ecf;
  TOrvoTEFD tef;
  tef.Troca.Config.PastaRaiz = (dir.path() / "C").string();
  tef.Troca.Config.Agora = [&] { return orvo::tef::teste::kInicio + gerenciador.RelogioMs() / 86400000.0; };
  int pausas = 0;
  tef.Troca.Config.Dormir = [&](int ms) {
    ++pausas;
    gerenciador.Dormir(ms);
  };
  tef.SetPathBackup((dir.path() / "backup").string());
  ecf.Ligar(tef);
  tef.SetAutoEfetuarPagamento(true);
  // The operator's final message is not held on screen for its minimum time (5 s by default, on
  // the manager's clock 20 of the payment's pauses): the exchange alone is measured.
  tef.EsperaMinimaMensagemFinal = 0;
  try {
    tef.Inicializar(TOrvoTEFDTipo::gpTefDial);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  std::vector<double> medidas;
  std::size_t confirmadas = 0;
  int pausas_do_pagamento = 0;
  int64_t relogio_do_pagamento = 0;
  for (auto _ : state) {
    ecf.Venda(10.00, 'P');
    ecf.diario.clear();
    pausas = 0;
    const int64_t relogio = gerenciador.RelogioMs();
    const auto inicio = std::chrono::steady_clock::now();
    bool aprovada = false;
    try {
      aprovada = tef.CRT(10.00, "03");
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    state.SetIterationTime(ms / 1000.0);
    medidas.push_back(ms);
    pausas_do_pagamento = pausas;
    relogio_do_pagamento = gerenciador.RelogioMs() - relogio;
    // Only a payment the manager approved and then saw confirmed counts.
    const auto transacoes = gerenciador.Transacoes();
    const std::size_t agora = static_cast<std::size_t>(std::count_if(
        transacoes.begin(), transacoes.end(), [](const Gerenciador::Transacao& t) { return t.estado == "confirmada"; }));
    if (!aprovada || agora != confirmadas + 1 || tef.RespostasPendentes().Count() != 0) {
      state.SkipWithError("the payment was not approved and confirmed");
      return;
    }
    confirmadas = agora;
  }
  std::sort(medidas.begin(), medidas.end());
  if (!medidas.empty()) state.counters["mediana_ms"] = medidas[medidas.size() / 2];
  state.counters["pausas"] = pausas_do_pagamento;
  state.counters["pausas_ms"] = static_cast<double>(relogio_do_pagamento);
}
BENCHMARK(TrocaTefDialDeUmPagamento)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
