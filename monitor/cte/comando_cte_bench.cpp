// Time from a command file "CTE.CriarEnviarCTe" of a road CT-e in the CT-e INI form appearing in
// the command folder to its complete answer file: the form read, the CT-e generated, signed,
// validated against the schemas, saved, the service status asked and the CT-e sent over HTTPS on
// loopback to a tax-service stand-in that answers at once. Reported as the median and the 90th
// percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cte/config/cte_configuracoes.h"
#include "cte/cte_web_services_test_support.h"
#include "foundation/util_strings.h"
#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/cte/comando_cte.h"
#include "monitor/cte/monitor_cte.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;
namespace cteteste = orvo::cte::teste;
using orvo::testing::RecordedRequest;

void CriarEnviarCTe(benchmark::State& state) {
  char modelo[] = "/tmp/orvo-bench-XXXXXX";
  const fs::path dir = mkdtemp(modelo);
  DefinirPastaDoPrograma(dir.string());
  orvo::testing::TaxServiceStandIn sefaz;
  sefaz.KeepConnections();
  sefaz.ReplySoap("/CTeStatusServico", cteteste::RetConsStatServ("retConsStatServCTe", 107, "Servico em Operacao", ""));
  sefaz.ReplyScripted("/CTeRecepcaoSinc", {[](const RecordedRequest& r) {
                        return cteteste::RetSincrono("cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", 100,
                                                     "Autorizado o uso do CT-e",
                                                     cteteste::ProtCTe(cteteste::DoPedido(r), 100, "Autorizado o uso do CT-e"));
                      }});
  std::ofstream(dir / "servicos.ini") << "[CTe_RN_H]\r\nURL-QRCode=https://qrcode.example/CTe_RN_H\r\n"
                                      << "CTeStatusServico_4.00=" << sefaz.Url("/CTeStatusServico") << "\r\n"
                                      << "CTeRecepcaoSinc_4.00=" << sefaz.Url("/CTeRecepcaoSinc") << "\r\n";
  const std::string pki = orvo::testing::TestPkiDir().string();
  std::ofstream(dir / "Vestrel_DFe.ini")
      << "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\nSalvar=0\r\n[WebService]\r\nAmbiente=1\r\nUF=RN\r\n"
      << "ArquivoCA=" << pki << "/ca.pem\r\nIniServicos=" << (dir / "servicos.ini").string()
      << "\r\n[Certificado]\r\nCryptLib=1\r\nHttpLib=3\r\n"
      << "XmlSignLib=4\r\nCaminho=" << pki << "/company.pfx\r\nSenha=1234\r\n";

  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  RegistrarComandoCTe(monitor);
  monitor.VigiarPasta = true;
  monitor.FormCreate();
  monitor.DoOrvoTimer();
  auto& conf = ParteCTe(monitor).ComponenteCTe->Configuracoes();
  conf.Arquivos().SetPathSchemas(cteteste::PastaDeSchemasCTe().string());
  conf.WebServices().SetTimeOut(120000);
  std::thread executor([&loop] { loop.Run(); });

  bench::MedirIdaEVolta(
      state, dir,
      [&dir](int i) {
        std::ofstream(dir / "cte.txt") << cteteste::DaEmpresa(cteteste::TextoNormal(i + 1));
        return "CTE.CriarEnviarCTe(\"" + (dir / "cte.txt").string() + "\",1)";
      },
      [](const std::string& texto) {
        return texto.find("NProt=324260000000001") == std::string::npos ? texto : std::string();
      });
  loop.Terminate();
  executor.join();
  fs::remove_all(dir);
}

BENCHMARK(CriarEnviarCTe)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
