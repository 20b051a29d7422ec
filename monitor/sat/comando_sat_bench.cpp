// Time from a command file "SAT.CriarEnviar" of a 20-item sale (no card payment) appearing in the
// command folder to its complete answer file: the settings and the sale INI read, the CF-e built
// and sent to the SAT library of the tests, the device's CF-e decoded and saved, and the receipt
// written as PDF. Reported as the median and the 90th percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/sat/comando_sat.h"
#include "monitor/sat/respostas_sat_test_support.h"
#include "sat/reports/sat_extrato_fortes.h"
#include "sat/sat_modelos.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;

// The sale INI with `itens` items.
std::string IniDe20Itens() {
  std::string ini = "[ide]\r\nCNPJ=11222333000181\r\nIE=111111111111\r\nModoImp=I\r\n";
  for (int i = 1; i <= 20; ++i) {
    char secao[16];
    std::snprintf(secao, sizeof secao, "[prod%03d]\r\n", i);
    ini += secao + std::string("cProd=78900") + std::to_string(i) + "\r\nxProd=PRODUTO DE TESTE " + std::to_string(i) +
           "\r\nqCom=1,5\r\nvUnCom=3,99\r\nvItem12741=0,5\r\n";
  }
  return ini + "[Pagto001]\r\ncMP=01\r\nvMP=200\r\n";
}

void CriarEnviarSAT(benchmark::State& state) {
  orvo::sat::RegistrarModelosSAT();
  // TMPDIR chooses the disk: the saved CF-e and request are flushed to it before they count.
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvo-bench-XXXXXX";
  const fs::path dir = mkdtemp(modelo.data());
  DefinirPastaDoPrograma(dir.string());
  orvo::testing::SatStub stub;
  std::ofstream(dir / "Vestrel_DFe.ini") << "[VestrelNFe]\r\nIntervalo=50\r\n[SAT]\r\nNomeDLL=" << stub.Caminho()
                                         << "\r\n";
  std::ofstream(dir / "venda.ini") << IniDe20Itens();

  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  RegistrarComandoSAT(monitor, teste::ExtratoDoRolo());
  monitor.VigiarPasta = true;
  monitor.FormCreate();
  monitor.DoOrvoTimer();
  TMonitorSAT& parte = *monitor.Parte<TMonitorSAT>();
  parte.OrvoSATExtratoFortes1.Filtro = orvo::sat::TOrvoSATExtratoFiltro::fiPDF;
  parte.OrvoSATExtratoFortes1.SetPathPDF((dir / "pdf").string());
  const std::string resposta = teste::RespostaVendaAceita();
  std::thread executor([&loop] { loop.Run(); });

  bench::MedirIdaEVolta(
      state, dir,
      [&](int) {
        stub.Responder("EnviarDadosVenda", resposta);
        return std::string("SAT.CriarEnviar(venda.ini)");
      },
      [](const std::string& texto) { return texto.find("Sucesso=1") == std::string::npos ? texto : std::string(); });
  loop.Terminate();
  executor.join();
  fs::remove_all(dir);
}

BENCHMARK(CriarEnviarSAT)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
