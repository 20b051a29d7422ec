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
#include "monitor/nfse/formulario_nfse_test_support.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

std::string Emitida(const std::string& texto) {
  return texto.find("Sucesso   = 1") == std::string::npos ? texto : std::string();
}

void CriarEnviarNFSeNacional(benchmark::State& state) {
  teste::ServicoNacionalNFSe servico;
  orvo::testing::TempDir esquemas;
  teste::ServicoNacionalNFSe::LigarEsquemas(esquemas.path());
  teste::AjustesDoMonitor ajustes = teste::ServicoNacionalNFSe::AjustesDeAcesso();
  for (auto& secao : teste::ServicoNacionalNFSe::AjustesNFSe(esquemas.path())) ajustes.push_back(secao);
  teste::MonitorNFSeDeTeste programa(ajustes, servico.TabelaDeMunicipios(), true);
  const fs::path dir = programa.Pasta();
  const std::string rps = (dir / "rps.ini").string();
  orvo::testing::WriteFileBytes(rps, teste::kFormularioNacional);
  const std::string comando = "NFSE.CriarEnviar(\"" + rps + "\",1)";

  // The first send goes through the checking stand-in; its NFS-e is then answered at once.
  const std::string primeira = programa.Executar(comando);
  if (!Emitida(primeira).empty()) {
    state.SkipWithError(("a primeira emissão falhou: " + primeira).c_str());
    return;
  }
  servico.ResponderDeImediato();

  TEventLoop& laco = programa.Monitor().Loop();
  std::thread executor([&laco] { laco.Run(); });
  bench::MedirIdaEVolta(state, dir, [&](int) { return comando; }, Emitida);
  laco.Terminate();
  executor.join();
  // The connections the stand-in accepted after the first send: 1 when the client kept it.
  std::set<int> conexoes;
  for (const auto& pedido : servico.Servico().Servidor.Requests()) conexoes.insert(pedido.connection);
  state.counters["conexoes"] = static_cast<double>(conexoes.size());
}
BENCHMARK(CriarEnviarNFSeNacional)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
