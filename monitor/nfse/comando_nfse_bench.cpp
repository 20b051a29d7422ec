// Time from a command file "NFSE.CriarEnviar" of a national-standard RPS appearing in the command
// folder to its complete answer file: the NFS-e INI form read, the DPS written, signed, validated
// against the national schema, compressed and sent over HTTPS (client certificate) on loopback to
// the stand-in of the national API, its NFS-e unpacked, saved and reported. The stand-in checks
// the first DPS (schema, signature) and then answers at once with that NFS-e, keeping its
// connection as the national API does. Reported as the median and 90th percentile of the round
// trips.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/nfse/comando_nfse_test_support.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

std::string Emitida(const std::string& texto) {
  return texto.find("Sucesso   = 1") == std::string::npos ? texto : std::string();
}

void CriarEnviarNFSeNacional(benchmark::State& state) {
  teste::MonitorNoNacional nacional({}, true);
  const fs::path dir = nacional.Programa.Pasta();
  const std::string comando = "NFSE.CriarEnviar(\"" + nacional.Rps + "\",1)";

  // The first send goes through the checking stand-in; its NFS-e is then answered at once.
  const std::string primeira = nacional.Programa.Executar(comando);
  if (!Emitida(primeira).empty()) {
    state.SkipWithError(("a primeira emissão falhou: " + primeira).c_str());
    return;
  }
  nacional.Servico.ResponderDeImediato();

  TEventLoop& laco = nacional.Programa.Monitor().Loop();
  std::thread executor([&laco] { laco.Run(); });
  bench::MedirIdaEVolta(state, dir, [&](int) { return comando; }, Emitida);
  laco.Terminate();
  executor.join();
  // The connections the stand-in accepted: 2 when the client kept the one it opened after the
  // first send (which the checking stand-in closed).
  std::set<int> conexoes;
  for (const auto& pedido : nacional.Servico.Servico().Servidor.Requests()) conexoes.insert(pedido.connection);
  state.counters["conexoes"] = static_cast<double>(conexoes.size());
}
BENCHMARK(CriarEnviarNFSeNacional)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
