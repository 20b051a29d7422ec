// monitor/tests/servico_impressao_programa_test.cpp — printing through a print service that
// misbehaves, through the shipped program: a service on loopback that takes the request and never
// answers, and one that cuts its answer. Every print ends at the print deadline with the service's
// own failure, and SIGTERM ends a print still waiting.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <future>
#include <string>

#include "monitor/tests/programa_test_support.h"
#include "tests/support/loopback_http.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::CannedResponse;
using orvo::testing::CommandExchange;
using orvo::testing::LoopbackHttpServer;
using orvo::testing::LoopbackPort;
using orvo::testing::MonitorProgram;
using orvo::testing::WriteFileBytes;
using Relogio = std::chrono::steady_clock;

constexpr int kPrazo = 2;  // [Geral] TempoLimiteImpressao of these tests, in seconds
// What a loaded machine may add to a deadline before the answer is written.
constexpr auto kFolga = std::chrono::seconds(3);

// The monitor printing for real (no print record) through the service at `servidor`: labels on
// "etq1", receipts on "Recibos".
void Preparar(MonitorProgram& monitor, const std::string& servidor) {
  monitor.SetEnvironment("ORVO_IMPRESSAO_REGISTRO", "");
  monitor.SetEnvironment("CUPS_SERVER", servidor);
  monitor.Set("Geral", "ImpressoraETQ", "etq1");
  monitor.Set("Geral", "Impressora", "Recibos");
  monitor.Set("Geral", "TempoLimiteImpressao", std::to_string(kPrazo));
  WriteFileBytes(monitor / "ETIQUETA.TXT", "^XA^FDteste^FS^XZ");
  WriteFileBytes(monitor / "RECIBO.INI", "[empresa]\r\nnome=Loja Teste\r\n[titulo]\r\nDocto=4711\r\n");
}

// A label and a receipt to a service that never answers each end at the deadline, naming it; the
// monitor goes on answering, and SIGTERM during a print still waiting ends the monitor at once.
TEST(ServicoDeImpressaoPrograma, AServiceThatNeverAnswersEndsEachPrintAtTheDeadline) {
  LoopbackHttpServer servico;
  CannedResponse mudo;
  mudo.silent = true;
  servico.Route("/*", mudo);
  const std::string endereco = "127.0.0.1:" + std::to_string(servico.port(LoopbackPort::Http));
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string sem_resposta = "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kPrazo) + " s";
  struct {
    const char* comando;
    std::string resposta;
  } casos[] = {
      {"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + sem_resposta},
      // The receipt printer named in the settings could not be looked up at the start either: the
      // service's default queue is asked for, and does not answer.
      {"CPE.recibo", "Erro:Erro ao imprimir: " + sem_resposta},
  };
  for (const auto& c : casos) {
    const auto inicio = Relogio::now();
    const CommandExchange r = monitor.Command(c.comando);
    const auto tempo = Relogio::now() - inicio;
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_LT(tempo, std::chrono::seconds(kPrazo) + kFolga) << c.comando;
  }
  EXPECT_EQ(monitor.Command("NFE.Ativo", "_2").Answer, "OK: Ativo\r\n");

  // SIGTERM while a label waits for the service: the monitor ends well before the deadline.
  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  const size_t pedidos = servico.Requests().size();
  monitor.Send("ETQ.Imprime");
  for (int i = 0; i < 500 && servico.Requests().size() == pedidos; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(servico.Requests().size(), pedidos) << "the label never reached the service";
  const auto inicio = Relogio::now();
  kill(monitor.Pid(), SIGTERM);
  const int status = monitor.WaitForExit(std::chrono::seconds(20));
  EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  if (status < 0) monitor.Kill();
  EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(2));
  EXPECT_EQ(Texto(orvo::testing::ReadFileBytes(monitor / "SAINFE.TXT")),
            "OK: Erro:Fila de impressão \"etq1\": a impressão foi interrompida: o monitor está sendo encerrado");
}

// A service that cuts its answer, or one that refuses the request, is named for what it did, not
// taken for a queue it lacks.
TEST(ServicoDeImpressaoPrograma, ACutOrRefusedAnswerNamesWhatTheServiceDid) {
  LoopbackHttpServer servico;
  const std::string endereco = "127.0.0.1:" + std::to_string(servico.port(LoopbackPort::Http));
  CannedResponse cortada;
  cortada.drop = true;
  CannedResponse recusada;
  recusada.status = 503;
  recusada.reason = "Service Unavailable";
  struct {
    const char* nome;
    CannedResponse resposta;
    std::string motivo;
  } casos[] = {
      {"cut", cortada, "o serviço de impressão em " + endereco + " encerrou a conexão sem responder"},
      {"refused", recusada, "o serviço de impressão recusou o pedido (HTTP 503)"},
  };
  for (const auto& c : casos) {
    servico.Route("/*", c.resposta);
    MonitorProgram monitor;
    Preparar(monitor, endereco);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string resposta = Texto(monitor.Command("ETQ.Imprime").Answer);
    EXPECT_TRUE(resposta.starts_with("OK: Erro:Fila de impressão \"etq1\": " + c.motivo)) << c.nome << ": " << resposta;
    EXPECT_EQ(resposta.find("a fila não existe"), std::string::npos) << c.nome << ": " << resposta;
    EXPECT_EQ(monitor.Stop(), "") << c.nome;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
