// Time from a command file "MDFE.CriarEnviarMDFe" of a whole road MDF-e appearing in the command
// folder to its complete answer file: the handler's INI form read, the MDF-e generated and saved,
// signed, validated against the schemas and sent over HTTPS on loopback to a tax-service
// stand-in that authorises at once. Reported as the median and the 90th percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "mdfe/config/mdfe_configuracoes.h"
#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/mdfe/comando_mdfe.h"
#include "monitor/mdfe/ini_mdfe_test_support.h"
#include "monitor/mdfe/monitor_mdfe.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;
using orvo::testing::RecordedRequest;

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

void CriarEnviarMDFe(benchmark::State& state) {
  char modelo[] = "/tmp/orvo-bench-XXXXXX";
  const fs::path dir = mkdtemp(modelo);
  DefinirPastaDoPrograma(dir.string());
  orvo::testing::TaxServiceStandIn sefaz;
  sefaz.KeepConnections();
  // The MDF-e travels plain here: the stand-in reads the key and digest from the request.
  sefaz.ReplyScripted("/MDFeRecepcaoSinc", {[](const RecordedRequest& r) {
                        const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";
                        std::string dados = r.body;
                        const std::string zip = Trecho(dados, "<mdfeDadosMsg[^>]*>([A-Za-z0-9+/=\\s]+)</mdfeDadosMsg>");
                        if (!zip.empty())
                          dados = orvo::foundation::DescomprimirTexto(orvo::foundation::DecodeBase64(zip));
                        return "<mdfeRecepcaoResult xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcaoSinc\">"
                               "<retMDFe " + ns + " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>41</cUF><verAplic>RS20250301"
                               "</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo><protMDFe "
                               "versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic><chMDFe>" +
                               Trecho(dados, "Id=\"MDFe(\\d{44})\"") +
                               "</chMDFe><dhRecbto>2025-03-01T10:00:05-03:00</dhRecbto><nProt>941250000000001</nProt>"
                               "<digVal>" + Trecho(dados, "<DigestValue>([^<]*)</DigestValue>") +
                               "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt>"
                               "</protMDFe></retMDFe></mdfeRecepcaoResult>";
                      }});
  std::ofstream(dir / "servicos.ini") << "[MDFe_PR_H]\r\nURL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n"
                                         "MDFeRecepcaoSinc_3.00="
                                      << sefaz.Url("/MDFeRecepcaoSinc") << "\r\n";
  const std::string pki = orvo::testing::TestPkiDir().string();
  std::ofstream(dir / "Vestrel_DFe.ini")
      << "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nAmbiente=1\r\nUF=PR\r\n"
      << "ArquivoCA=" << pki << "/ca.pem\r\nIniServicos=" << (dir / "servicos.ini").string()
      << "\r\n[Certificado]\r\nCryptLib=1\r\nHttpLib=3\r\n"
      << "XmlSignLib=4\r\nCaminho=" << pki << "/company.pfx\r\nSenha=1234\r\n";

  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor(loop);
  RegistrarComandoMDFe(monitor);
  monitor.VigiarPasta = true;
  monitor.FormCreate();
  monitor.DoOrvoTimer();
  auto& conf = ParteMDFe(monitor).ComponenteMDFe->Configuracoes();
  conf.Arquivos().SetPathSchemas(
      (orvo::testing::SharedDataDir() / "schemas" / "mdfe" / "PL_MDFe_300b_NT012025_1.03").string());
  conf.WebServices().SetTimeOut(120000);
  std::thread executor([&loop] { loop.Run(); });

  bench::MedirIdaEVolta(
      state, dir,
      [&dir](int i) {
        std::ofstream(dir / "mdfe.ini") << teste::IniCompleto(i + 1);
        return "MDFE.CriarEnviarMDFe(\"" + (dir / "mdfe.ini").string() + "\",1)";
      },
      [](const std::string& texto) {
        return texto.find("NProt=941250000000001") == std::string::npos ? texto : std::string();
      });
  loop.Terminate();
  executor.join();
  fs::remove_all(dir);
}

BENCHMARK(CriarEnviarMDFe)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
