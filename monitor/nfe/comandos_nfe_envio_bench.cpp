// Time from a command file "NFE.CriarEnviarNFe" of a 20-item NFC-e appearing in the command
// folder to its complete answer file: the INI form read, the document generated, signed,
// validated against the schemas, recorded in the in-flight register and sent over HTTPS on
// loopback to a tax-service stand-in that authorises at once. Reported as the median and the
// 90th percentile of the round trips.
// Beside it, a one-item NFC-e sent to the local homologation service (which checks each request
// as the authority does) interleaved with the same document only built, signed and validated,
// to compare: that line carries the ratio of the two medians ("envio_sobre_criacao").
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "monitor/core/ida_e_volta_bench.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/formulario_nfce_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/process_memory.h"
#include "tests/support/homologacao_nfe.h"

namespace {

using namespace orvo::monitor;
namespace fs = std::filesystem;
using orvo::testing::RecordedRequest;

// The test company's sale of `itens` one-real items (Simples Nacional), of model 65 or, with a
// company of the same city as recipient, 55.
std::string FormularioComItens(int numero, int itens, int modelo = 65) {
  std::string f = modelo == 55 ? "[Destinatario]\r\nCNPJ=33000167000101\r\nNomeRazao=CLIENTE CONTRIBUINTE SA\r\n"
                                 "IE=110042490114\r\nLogradouro=AVENIDA BRASIL\r\nNumero=2000\r\nBairro=JARDIM\r\n"
                                 "Cidade=Sao Paulo\r\nUF=SP\r\nCEP=01002000\r\n"
                               : "";
  f += "[infNFe]\r\nversao=4.00\r\n[Identificacao]\r\nNaturezaOperacao=VENDA AO CONSUMIDOR\r\nModelo=" +
       std::to_string(modelo) + "\r\nSerie=2\r\nNumero=" + std::to_string(numero) +
       "\r\nindPres=1\r\n[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\n"
       "IE=110042490114\r\nCRT=1\r\nLogradouro=RUA DAS FLORES\r\nNumero=100\r\nBairro=CENTRO\r\n"
       "Cidade=sao paulo\r\nUF=SP\r\nCEP=01001000\r\n";
  for (int i = 1; i <= itens; ++i) {
    char n[12];
    std::snprintf(n, sizeof n, "%03d", i);
    f += "[Produto" + std::string(n) + "]\r\nCodigo=" + std::to_string(i) +
         "\r\nEAN=SEM GTIN\r\nDescricao=PRODUTO " + std::to_string(i) +
         "\r\nNCM=09012100\r\nCFOP=5102\r\nUnidade=UN\r\nQuantidade=1\r\nValorUnitario=1\r\nValorTotal=1\r\n[ICMS" + n +
         "]\r\nCSOSN=102\r\n[PIS" + n + "]\r\nCST=49\r\n[COFINS" + n + "]\r\nCST=49\r\n";
  }
  const std::string total = std::to_string(itens);
  return f + "[Total]\r\nValorProduto=" + total + "\r\nValorNota=" + total +
         "\r\n[Transportador]\r\nFretePorConta=9\r\n[pag001]\r\ntpag=01\r\nvPag=" + total + "\r\n";
}

// The monitor in a temporary program folder on the settings of a shop in homologation against
// the service list `servicos` (written in that folder), with the NF-e schemas of the shared data.
class MonitorDeBench {
 public:
  explicit MonitorDeBench(const std::string& servicos) : dir(CriarPasta()), monitor(loop) {
    // The allocator as the program sets it at start (monitor/main.cpp): freed memory kept for the
    // next document, so a large command reuses its pages instead of faulting fresh ones in.
    orvo::rtl::KeepFreedMemoryForReuse();
    DefinirPastaDoPrograma(dir.string());
    fs::create_directories(dir / "MunIBGE");
    std::ofstream(dir / "MunIBGE" / "MunIBGE-UF35.txt") << orvo::rtl::Utf8ToCp1252("3550308 São Paulo\r\n");
    std::ofstream(dir / "servicos.ini") << servicos;
    const std::string pki = orvo::testing::TestPkiDir().string();
    std::ofstream(dir / "Vestrel_DFe.ini")
        << "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nVersao=4.00\r\nAmbiente=1\r\nUF=SP\r\n"
        << "ArquivoCA=" << pki << "/ca.pem\r\nIniServicos=" << (dir / "servicos.ini").string()
        << "\r\n[NFCe]\r\nIdToken=1\r\nToken=CSCDETESTE123\r\n[Certificado]\r\nCryptLib=1\r\nHttpLib=3\r\n"
        << "XmlSignLib=4\r\nCaminho=" << pki << "/company.pfx\r\nSenha=1234\r\n";
    monitor.VigiarPasta = true;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    ParteNFe(monitor).ConfiguracoesNFe().Arquivos().SetPathSchemas(
        (orvo::testing::SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    // Under a profiler (callgrind) every exchange is many times slower: the time-out must not
    // end the run. An answer that comes at once never meets it.
    ParteNFe(monitor).ConfiguracoesNFe().WebServices().SetTimeOut(120000);
  }
  ~MonitorDeBench() { fs::remove_all(dir); }

  const fs::path dir;
  TEventLoop loop;
  TMonitorComNFe monitor;

 private:
  static fs::path CriarPasta() {
    char modelo[] = "/tmp/orvo-bench-XXXXXX";
    return mkdtemp(modelo);
  }
};

// Each command of `comando(i)` through the command folder of a MonitorDeBench until `conferir`
// finds its answer wrong.
template <class Servicos, class Comando, class Conferir>
void MedirNoMonitor(benchmark::State& state, Servicos&& servicos, Comando&& comando, Conferir&& conferir) {
  MonitorDeBench m(servicos());
  std::thread executor([&m] { m.loop.Run(); });
  bench::MedirIdaEVolta(state, m.dir, [&](int i) { return comando(m.dir, i); }, conferir);
  m.loop.Terminate();
  executor.join();
}

std::string Autorizada(const std::string& texto) {
  return texto.find("CStat=100") == std::string::npos ? texto : std::string();
}

void CriarEnviarNFCe20Itens(benchmark::State& state) {
  // The stand-in keeps its connections, as a tax service does: only the first command pays the
  // TLS handshake with the client certificate.
  orvo::testing::TaxServiceStandIn sefaz;
  sefaz.KeepConnections();
  sefaz.ReplyScripted("/NfeAutorizacao", {[](const RecordedRequest& r) {
                        using namespace orvo::nfe::teste;
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">"
                               "<retEnviNFe " + std::string(kNS) +
                               " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>104"
                               "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>"
                               "2026-12-14T10:00:00-03:00</dhRecbto>" +
                               Protocolo(DoPedido(r), 100) + "</retEnviNFe></nfeResultMsg>";
                      }});
  MedirNoMonitor(
      state,
      [&] {
        return "[NFCe_SP_H]\r\nURL-QRCode=https://qrcode.example/\r\nURL-ConsultaNFCe=https://consulta.example/\r\n"
               "NfeAutorizacao_4.00=" + sefaz.Url("/NfeAutorizacao") + "\r\n";
      },
      [](const fs::path& dir, int i) {
        std::ofstream(dir / "nota.ini") << FormularioComItens(i + 1, 20);
        return "NFE.CriarEnviarNFe(\"" + (dir / "nota.ini").string() + "\",1)";
      },
      Autorizada);
  // How many connections the sends took (1 when the client kept its connection throughout).
  const std::vector<RecordedRequest> pedidos = sefaz.Requests();
  if (!pedidos.empty()) state.counters["conexoes"] = pedidos.back().connection;
}

// A one-item NFC-e authorised by the local homologation service, which checks it as the
// authority does (schema, signature, environment, key, numbers) over a kept TLS connection,
// interleaved in the same monitor with the same form only built, signed, validated and saved
// (NFE.CriarNFe, under other numbers), the order of the two swapped every round so that a busy
// machine weighs on both alike. The benchmark's time is the send's; "envio_ms" and
// "criacao_ms" are the two medians, "envio_sobre_criacao" their ratio.
void CriarEnviarNFCeHomologacao(benchmark::State& state) {
  orvo::testing::TaxServiceStandIn sefaz;
  char modelo[] = "/tmp/orvo-bench-hom-XXXXXX";
  const fs::path registros = mkdtemp(modelo);
  {
    orvo::testing::HomologacaoNFe autoridade(sefaz, registros);
    MonitorDeBench m(autoridade.ListaDeServicos());
    std::thread executor([&m] { m.loop.Run(); });
    const fs::path ini = m.dir / "nota.ini";
    auto envio = [&](int numero, std::string& resposta) {
      std::ofstream(ini) << teste::FormularioNFCe(numero);
      return bench::IdaEVolta(m.dir, "NFE.CriarEnviarNFe(\"" + ini.string() + "\",1)", resposta);
    };
    auto criacao = [&](int numero, std::string& resposta) {
      std::ofstream(ini) << teste::FormularioNFCe(numero);
      return bench::IdaEVolta(m.dir, "NFE.CriarNFe(\"" + ini.string() + "\")", resposta);
    };
    std::vector<double> envios, criacoes;
    std::string enviada, criada;
    int i = 0;
    for (auto _ : state) {
      const bool envioPrimeiro = i % 2 == 0;
      double t_envio = 0, t_criacao = 0;
      if (envioPrimeiro) t_envio = envio(i + 1, enviada);
      t_criacao = criacao(100000 + i, criada);
      if (!envioPrimeiro) t_envio = envio(i + 1, enviada);
      ++i;
      if (!Autorizada(enviada).empty() || !criada.starts_with("OK: ")) {
        state.SkipWithError((Autorizada(enviada) + criada).substr(0, 300).c_str());
        break;
      }
      state.SetIterationTime(t_envio / 1000.0);
      envios.push_back(t_envio);
      criacoes.push_back(t_criacao);
    }
    m.loop.Terminate();
    executor.join();
    const double me = bench::Mediana(envios), mc = bench::Mediana(criacoes);
    state.counters["envio_ms"] = me;
    state.counters["criacao_ms"] = mc;
    if (mc > 0) state.counters["envio_sobre_criacao"] = me / mc;
  }
  const std::vector<RecordedRequest> pedidos = sefaz.Requests();
  if (!pedidos.empty()) state.counters["conexoes"] = pedidos.back().connection;
  fs::remove_all(registros);
}

// NFE.CriarNFe of a 990-item NF-e run by the NF-e handler in this thread, from the command's
// text with the INI form in it (the command parsed, the form read, the document written, signed,
// validated and saved, the answer built), interleaved with the same document only written,
// signed and validated by the component: "comando_ms" and "construcao_ms" are the two medians,
// "comando_sobre_construcao" their ratio (aim "meta").
void CriarNFe990ItensPeloManipulador(benchmark::State& state) {
  MonitorDeBench m("");
  const std::string texto = "NFE.CriarNFe(\"" + FormularioComItens(1, 990, 55) + "\")";
  orvo::nfe::TNotasFiscais& notas = ParteNFe(m.monitor).ComponenteNFe->NotasFiscais();
  std::vector<double> comando, construcao;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    const std::string resposta = teste::ExecutarComoOShell(texto, m.monitor);
    const auto meio = std::chrono::steady_clock::now();
    if (!resposta.starts_with("OK: ")) {
      state.SkipWithError(resposta.substr(0, 300).c_str());
      break;
    }
    notas.Assinar();
    notas.Validar();
    const auto fim = std::chrono::steady_clock::now();
    const std::chrono::duration<double, std::milli> c = meio - inicio, b = fim - meio;
    comando.push_back(c.count());
    construcao.push_back(b.count());
    state.SetIterationTime((c + b).count() / 1000.0);
  }
  const double mc = bench::Mediana(comando), mb = bench::Mediana(construcao);
  state.counters["comando_ms"] = mc;
  state.counters["construcao_ms"] = mb;
  if (mb > 0) state.counters["comando_sobre_construcao"] = mc / mb;
  state.counters["meta"] = 1.5;
}

BENCHMARK(CriarEnviarNFCe20Itens)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(CriarEnviarNFCeHomologacao)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(CriarNFe990ItensPeloManipulador)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
