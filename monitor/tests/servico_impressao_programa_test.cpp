// monitor/tests/servico_impressao_programa_test.cpp — printing through a print service that
// misbehaves, through the shipped program: a service on loopback that takes the request and never
// answers, and one that cuts its answer. Every print ends at the print deadline with the service's
// own failure, and SIGTERM ends a print still waiting.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "monitor/tests/console_programa_test_support.h"
#include "monitor/sat/respostas_sat_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfe/nfe_web_services_test_support.h"
#include "tests/support/loopback_http.h"
#include "tests/support/resolvedor_parado.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/servico_ipp.h"
#include "tests/support/tax_service.h"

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

// The service takes every request and never answers; its address.
std::string Mudo(LoopbackHttpServer& servico) {
  CannedResponse mudo;
  mudo.silent = true;
  servico.Route("/*", mudo);
  return "127.0.0.1:" + std::to_string(servico.port(LoopbackPort::Http));
}

// Waits until the service has taken more requests than `antes`; whether it did.
bool ServicoRecebeu(LoopbackHttpServer& servico, size_t antes) {
  for (int i = 0; i < 18000; ++i) {
    if (servico.Requests().size() > antes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// SIGTERM (or, `por_comando`, "NFE.EncerrarMonitor" from another terminal) now, while a print
// waits: the monitor ends cleanly within 2 s; what SAINFE.TXT holds then (the command's answer),
// taken.
std::string Encerrar(MonitorProgram& monitor, bool por_comando = false) {
  const auto inicio = Relogio::now();
  if (por_comando)
    monitor.Send("NFE.EncerrarMonitor", "_9");
  else
    kill(monitor.Pid(), SIGTERM);
  const int status = monitor.WaitForExit(std::chrono::seconds(20));
  EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  if (status < 0) monitor.Kill();
  EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(2));
  const std::string resposta = Texto(orvo::testing::ReadFileBytes(monitor / "SAINFE.TXT"));
  fs::remove(monitor / "SAINFE.TXT");
  return resposta;
}

// Encerrar once `comando` of the terminal ENTNFE.TXT reached the service that never answers.
std::string EncerrarDuranteAImpressao(MonitorProgram& monitor, LoopbackHttpServer& servico, const std::string& comando,
                                      bool por_comando = false) {
  const size_t antes = servico.Requests().size();
  monitor.Send(comando);
  EXPECT_TRUE(ServicoRecebeu(servico, antes)) << comando << " never reached the service";
  SCOPED_TRACE(comando);
  return Encerrar(monitor, por_comando);
}

// A print command and its answer.
struct Impressao {
  const char* comando;
  std::string resposta;
};

// Each print is answered as the case says by the deadline (and the machine's margin), and another
// terminal is answered after them.
void TerminamNoPrazo(MonitorProgram& monitor, const std::vector<Impressao>& casos) {
  for (const auto& c : casos) {
    const auto inicio = Relogio::now();
    const CommandExchange r = monitor.Run(c.comando, "", std::chrono::seconds(60));
    const auto tempo = Relogio::now() - inicio;
    EXPECT_EQ(r.Problem, "") << c.comando;
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_LT(tempo, std::chrono::seconds(kPrazo) + kFolga) << c.comando;
  }
  EXPECT_EQ(monitor.Command("NFE.Ativo", "_2").Answer, "OK: Ativo\r\n");
}

// What the service of the next test does with a job's document.
enum class Documento { Silencio, Corte, Aceito, OutroTrabalho, SemNumero };

// A service that looks the queue up, creates each job (number 42) and answers its cancelling, and
// does with the job's document what `documento` says; its address.
std::string CriaOsTrabalhos(LoopbackHttpServer& servico, const std::atomic<Documento>& documento) {
  servico.Route("/*", [&documento](const orvo::testing::RecordedRequest& r) {
    switch (orvo::testing::OperacaoIpp(r)) {
      case orvo::testing::kIppCreateJob:
        return orvo::testing::RespostaIpp(r, 0, 42);
      case orvo::testing::kIppGetPrinterAttributes:
        return orvo::testing::RespostaIpp(r, 0, 0, "Recibos");
      case orvo::testing::kIppSendDocument: {
        CannedResponse falha;
        if (documento == Documento::Aceito) return orvo::testing::RespostaIpp(r, 0, 42);
        if (documento == Documento::OutroTrabalho) return orvo::testing::RespostaIpp(r, 0, 43);
        if (documento == Documento::SemNumero) return orvo::testing::RespostaIpp(r, 0);
        (documento == Documento::Silencio ? falha.silent : falha.drop) = true;
        return falha;
      }
      default:
        return orvo::testing::RespostaIpp(r, 0);
    }
  });
  return "127.0.0.1:" + std::to_string(servico.port(LoopbackPort::Http));
}

// The requests of an operation the service took after the first `antes`.
size_t PedidosDe(LoopbackHttpServer& servico, int operacao, size_t antes = 0) {
  const auto pedidos = servico.Requests();
  size_t n = 0;
  for (size_t i = antes; i < pedidos.size(); ++i) n += orvo::testing::OperacaoIpp(pedidos[i]) == operacao;
  return n;
}

// A job the service created but whose document it never confirmed is no print: a label and a
// receipt whose document goes unanswered end at the deadline naming the service, one whose
// connection is closed on the document says so, one answered about another job or about no job
// names it, and the job is cancelled; a document the service answers naming its job is the only
// print answered as done. SIGTERM while the document waits for its answer
// ends the monitor at once with the print answered as interrupted.
TEST(ServicoDeImpressaoPrograma, AJobWhoseDocumentTheServiceNeverConfirmsIsNoPrint) {
  LoopbackHttpServer servico;
  std::atomic<Documento> documento{Documento::Silencio};
  const std::string endereco = CriaOsTrabalhos(servico, documento);
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string sem_resposta = "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kPrazo) + " s";
  const std::string cortada = "o serviço de impressão em " + endereco + " encerrou a conexão sem responder";
  const std::string outro = "o serviço de impressão respondeu ao documento do trabalho 42 com o trabalho 43";
  const std::string sem_numero = "o serviço de impressão respondeu ao documento do trabalho 42 sem o número do trabalho (job-id)";
  const struct {
    Documento documento;
    const char* comando;
    std::string resposta;  // a closed connection may add the system's reason: " (…)"
  } casos[] = {
      {Documento::Silencio, "ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + sem_resposta},
      {Documento::Silencio, "CPE.recibo", "Erro:Erro ao imprimir em Recibos: " + sem_resposta},
      {Documento::Corte, "ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + cortada},
      {Documento::Corte, "CPE.recibo", "Erro:Erro ao imprimir em Recibos: " + cortada},
      {Documento::OutroTrabalho, "ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + outro},
      {Documento::OutroTrabalho, "CPE.recibo", "Erro:Erro ao imprimir em Recibos: " + outro},
      {Documento::SemNumero, "ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + sem_numero},
      {Documento::Aceito, "ETQ.Imprime", "OK: OK!"},
      {Documento::Aceito, "CPE.recibo", "OK!"},
  };
  for (const auto& c : casos) {
    documento = c.documento;
    const size_t antes = servico.Requests().size();
    const auto inicio = Relogio::now();
    const CommandExchange r = monitor.Run(c.comando, "", std::chrono::seconds(60));
    const std::string resposta = Texto(r.Answer);
    EXPECT_EQ(r.Problem, "") << c.comando;
    EXPECT_TRUE(resposta == c.resposta || resposta.starts_with(c.resposta + " (")) << c.comando << ": " << resposta;
    // The deadline, the job's cancelling (3 s of its own) and the machine's margin.
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(kPrazo + 3) + kFolga) << c.comando;
    EXPECT_EQ(PedidosDe(servico, orvo::testing::kIppSendDocument, antes), 1u) << c.comando;
    EXPECT_EQ(PedidosDe(servico, orvo::testing::kIppCancelJob, antes), c.documento == Documento::Aceito ? 0u : 1u)
        << c.comando;
  }

  // SIGTERM while the label's document waits for its answer.
  documento = Documento::Silencio;
  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  const size_t antes = servico.Requests().size();
  monitor.Send("ETQ.Imprime");
  for (int i = 0; i < 18000 && PedidosDe(servico, orvo::testing::kIppSendDocument, antes) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(PedidosDe(servico, orvo::testing::kIppSendDocument, antes), 1u) << "the document never reached the service";
  EXPECT_EQ(Encerrar(monitor),
            "OK: Erro:Fila de impressão \"etq1\": a impressão foi interrompida: o monitor está sendo encerrado");
}

// A pseudo-terminal for the monitor to run in, as in a terminal window: what the monitor writes
// on it is read here, and nothing is ever typed on it.
class Terminal {
 public:
  Terminal() : fd_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (fd_ >= 0 && (grantpt(fd_) != 0 || unlockpt(fd_) != 0)) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Terminal() {
    if (fd_ >= 0) close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Its device, for the monitor; empty when none could be made.
  std::string Device() const {
    const char* nome = fd_ >= 0 ? ptsname(fd_) : nullptr;
    return nome ? nome : "";
  }
  // What has been written on it so far and not read yet.
  std::string Read() {
    std::string lido;
    pollfd p{fd_, POLLIN, 0};
    char buf[512];
    while (fd_ >= 0 && poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      lido.append(buf, static_cast<size_t>(n));
    }
    return lido;
  }

 private:
  int fd_;
};

// A print service that demands a password (HTTP 401 with Basic authentication), the monitor run
// in a terminal window: a label and a receipt are each refused at once as not authorised, and no
// password is ever asked on the terminal, where the print would wait for one for ever.
TEST(ServicoDeImpressaoPrograma, AServiceThatAsksForAPasswordRefusesThePrintWithoutAskingTheTerminal) {
  LoopbackHttpServer servico;
  CannedResponse senha;
  senha.status = 401;
  senha.reason = "Unauthorized";
  senha.headers = {"WWW-Authenticate: Basic realm=\"CUPS\""};
  servico.Route("/*", senha);
  Terminal terminal;
  ASSERT_NE(terminal.Device(), "") << "no pseudo-terminal could be made";
  MonitorProgram monitor;
  Preparar(monitor, "127.0.0.1:" + std::to_string(servico.port(LoopbackPort::Http)));
  monitor.SetTerminal(terminal.Device());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string recusada = "o serviço de impressão recusou o trabalho a este usuário";
  const std::vector<Impressao> casos = {
      {"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + recusada},
      {"CPE.recibo", "Erro:Erro ao imprimir em Recibos: " + recusada},
  };
  for (const auto& c : casos) {
    const size_t antes = servico.Requests().size();
    const CommandExchange r = monitor.Run(c.comando, "", std::chrono::seconds(kPrazo) + kFolga);
    EXPECT_EQ(r.Problem, "") << c.comando;
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_GT(servico.Requests().size(), antes) << c.comando << " never reached the service";
    EXPECT_EQ(terminal.Read(), "") << c.comando << " asked on the monitor's terminal";
    if (!r.Problem.empty()) {  // a print waiting for a password typed on the terminal
      monitor.Kill();
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
      monitor.TakeAnswer("", std::chrono::seconds(10));  // the killed command's, answered at the start
    }
  }
  EXPECT_EQ(monitor.Stop(), "");
}

// A label and a receipt to a service that never answers each end at the deadline, naming it; the
// monitor goes on answering, and SIGTERM during a print still waiting ends the monitor at once.
TEST(ServicoDeImpressaoPrograma, AServiceThatNeverAnswersEndsEachPrintAtTheDeadline) {
  LoopbackHttpServer servico;
  const std::string endereco = Mudo(servico);
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string sem_resposta = "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kPrazo) + " s";
  const std::vector<Impressao> casos = {
      {"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + sem_resposta},
      // The receipt printer the settings name is asked for by the print (never by the start), and
      // the service does not answer.
      {"CPE.recibo", "Erro:Erro ao imprimir em Recibos: " + sem_resposta},
  };
  TerminamNoPrazo(monitor, casos);

  // SIGTERM while a label waits for the service: the monitor ends well before the deadline.
  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  const std::string interrompida =
      "OK: Erro:Fila de impressão \"etq1\": a impressão foi interrompida: o monitor está sendo encerrado";
  EXPECT_EQ(EncerrarDuranteAImpressao(monitor, servico, "ETQ.Imprime"), interrompida);
  // The same when another terminal ends the monitor (the start asks the service for no queue).
  monitor.Set("Geral", "Impressora", "");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(EncerrarDuranteAImpressao(monitor, servico, "ETQ.Imprime", true), interrompida);
  EXPECT_EQ(Texto(orvo::testing::ReadFileBytes(monitor / "SAINFE_9.TXT")), "OK: ");
}

// A print service that must be reached encrypted (CUPS_ENCRYPTION=Required), on a port that takes
// the connection and never says a word: the upgrade to TLS waits under the print's deadline, so
// the label is answered at it, and SIGTERM while it waits ends the monitor at once with the label
// answered as interrupted.
TEST(ServicoDeImpressaoPrograma, AnEncryptedConnectionThatNeverAnswersEndsAtTheDeadlineAndTheStop) {
  const int escuta = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(escuta, 0);
  sockaddr_in endereco_local{};
  endereco_local.sin_family = AF_INET;
  endereco_local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco_local;
  ASSERT_EQ(bind(escuta, reinterpret_cast<sockaddr*>(&endereco_local), sizeof endereco_local), 0);
  ASSERT_EQ(listen(escuta, 16), 0);
  ASSERT_EQ(getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco_local), &tamanho), 0);
  const std::string endereco = "127.0.0.1:" + std::to_string(ntohs(endereco_local.sin_port));
  std::vector<int> aceitas;
  // Takes the connections come so far (never read nor answered); how many there are.
  auto aceitar = [&](int espera_ms) {
    pollfd p{escuta, POLLIN, 0};
    while (poll(&p, 1, espera_ms) > 0) {
      const int c = accept4(escuta, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) break;
      aceitas.push_back(c);
      espera_ms = 0;
    }
    return aceitas.size();
  };
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  monitor.SetEnvironment("CUPS_ENCRYPTION", "Required");
  monitor.Set("Geral", "Impressora", "");  // the start asks the service for no queue
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  TerminamNoPrazo(monitor, {{"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": o serviço de impressão em " + endereco +
                                                " não respondeu em " + std::to_string(kPrazo) + " s"}});
  EXPECT_GE(aceitar(0), 1u) << "the label never reached the service";

  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  const size_t antes = aceitar(0);
  monitor.Send("ETQ.Imprime");
  EXPECT_GT(aceitar(10000), antes) << "the label never reached the service";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the upgrade's request is sent
  EXPECT_EQ(Encerrar(monitor),
            "OK: Erro:Fila de impressão \"etq1\": a impressão foi interrompida: o monitor está sendo encerrado");
  for (const int c : aceitas) close(c);
  close(escuta);
}

// A print service that must be reached encrypted and takes the upgrade ("101 Switching Protocols")
// but never speaks TLS: the handshake is under the print's deadline, so a label, a receipt and a
// DANFE each end at it, named as a service that did not answer (it is there: not "no service at
// this address"); SIGTERM 1 s into another label's handshake ends the monitor within 2 s.
TEST(ServicoDeImpressaoPrograma, AServiceThatTakesTheUpgradeAndNeverSpeaksTLSEndsAtTheDeadlineAndTheStop) {
  constexpr int kTres = 3;
  orvo::testing::ServicoIppMudoNoTLS servico;
  const std::string endereco = servico.Endereco();
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  monitor.SetEnvironment("CUPS_ENCRYPTION", "Required");
  monitor.Set("Geral", "TempoLimiteImpressao", std::to_string(kTres));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string sem_resposta = "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kTres) + " s";
  const struct {
    std::string comando, resposta;
  } casos[] = {
      {"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + sem_resposta},
      {"CPE.recibo", "Erro:Erro ao imprimir em Recibos: " + sem_resposta},
      {"NFE.ImprimirDANFe(" + Aspas(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml")) + ")",
       "ERRO: Erro ao imprimir em Recibos: " + sem_resposta},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    const int antes = servico.Aceitos();
    const auto inicio = Relogio::now();
    const CommandExchange r = monitor.Run(c.comando, "", std::chrono::seconds(60));
    const auto tempo = Relogio::now() - inicio;
    EXPECT_EQ(Texto(r.Answer), c.resposta);
    EXPECT_GT(servico.Aceitos(), antes) << "the upgrade never reached the service";
    EXPECT_GE(tempo, std::chrono::seconds(kTres));
    // The deadline and what a loaded machine adds to the answer's writing.
    EXPECT_LT(tempo, std::chrono::milliseconds(kTres * 1000 + 500) + (kFolga - std::chrono::seconds(1)));
  }

  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  const int antes = servico.Aceitos();
  monitor.Send("ETQ.Imprime");
  for (int i = 0; i < 1000 && servico.Aceitos() == antes; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(servico.Aceitos(), antes) << "the label's upgrade never reached the service";
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(Encerrar(monitor),
            "OK: Erro:Fila de impressão \"etq1\": a impressão foi interrompida: o monitor está sendo encerrado");
}

// A print service named by a host whose look-up never ends (a DNS server that takes the question
// and never answers): a label and a receipt each end at the deadline naming the service, the
// monitor goes on answering, and SIGTERM during the look-up of another label ends the monitor at
// once with the label answered as interrupted.
TEST(ServicoDeImpressaoPrograma, AServiceWhoseNameNeverResolvesEndsEachPrintAtTheDeadline) {
  const std::string endereco = orvo::testing::NomeQueNaoResolve("impressao") + ":631";
  MonitorProgram monitor;
  for (const auto& [nome, valor] : orvo::testing::AmbienteDoResolvedorParado()) monitor.SetEnvironment(nome, valor);
  Preparar(monitor, endereco);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  const std::string sem_resposta = "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kPrazo) + " s";
  const std::vector<Impressao> casos = {
      {"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": " + sem_resposta},
      // The receipt asks first whether the service can be reached at all: not within the deadline.
      {"CPE.recibo", "Erro:Serviço de impressão (CUPS) não está acessível em " + endereco + "; impressora: Recibos"},
  };
  TerminamNoPrazo(monitor, casos);

  // SIGTERM while a label waits for the name, at a deadline far away.
  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  monitor.Send("ETQ.Imprime");
  for (int i = 0; i < 90000 && fs::exists(monitor / "ENTNFE.TXT"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the label is laid out and its look-up starts
  EXPECT_EQ(Encerrar(monitor),
            "OK: Erro:Fila de impressão \"etq1\": a impressão foi interrompida: o monitor está sendo encerrado");
}

// The console's commands page is served within 1 s.
void ConsoleResponde(SessaoNoConsole& console) {
  const auto antes = Relogio::now();
  const auto pagina = console.cli->Get("/painel/pComandos", console.sessao);
  ASSERT_TRUE(pagina);
  EXPECT_EQ(pagina->status, 200);
  EXPECT_LT(Relogio::now() - antes, std::chrono::seconds(1));
}

// What the terminal's answer files hold once `esperado` answers have come, taken one file after
// another (a later answer joins one not taken yet), up to `limite`.
std::string RespostasDoTerminal(MonitorProgram& monitor, const std::string& terminal, size_t esperado,
                                std::chrono::seconds limite) {
  std::string respostas;
  const auto fim = Relogio::now() + limite;
  size_t vistas = 0;
  while (vistas < esperado && Relogio::now() < fim) {
    const std::string r = monitor.TakeAnswer(terminal, std::chrono::duration_cast<std::chrono::milliseconds>(fim - Relogio::now()));
    if (r == "(sem resposta)") break;
    respostas += orvo::rtl::Cp1252ToUtf8(r);
    vistas = 0;
    for (size_t p = respostas.find("\r\n"); p != std::string::npos; p = respostas.find("\r\n", p + 2)) ++vistas;
  }
  return respostas;
}

// While a label or a receipt waits for a service that never answers, the monitor goes on: another
// terminal's command is answered at once, the console answers, and the printing terminal's next
// command waits for the print's answer and comes after it. SIGTERM during the wait ends the monitor
// at once with the print answered as interrupted; a monitor killed during the wait answers the
// command "Erro: Timeout" at its next start, once.
TEST(ServicoDeImpressaoPrograma, WhileAPrintWaitsTheOtherTerminalsAndTheConsoleAreAnswered) {
  constexpr int kPrazoLongo = 6;
  LoopbackHttpServer servico;
  const std::string endereco = Mudo(servico);
  const std::string sem_resposta =
      "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kPrazoLongo) + " s";
  const std::string interrompida = "a impressão foi interrompida: o monitor está sendo encerrado";
  const std::string danfe = "NFE.ImprimirDANFe(" + Aspas(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml")) + ")";
  struct {
    std::string comando;
    std::string falha;  // the answer of the print, given the service's failure
    bool com_impressora = true;  // the settings name the receipt printer (asked for at the start)
  } casos[] = {
      {"ETQ.Imprime", "OK: Erro:Fila de impressão \"etq1\": "},
      {"CPE.recibo", "Erro:Erro ao imprimir em Recibos: "},
      // No receipt printer named: the installed printers are never asked for, at the start or by
      // the receipt, and the service's default queue is asked by the print.
      {"CPE.recibo", "Erro:Erro ao imprimir: ", false},
      {danfe, "ERRO: Erro ao imprimir em Recibos: "},
      // The CF-e receipt of a CF-e file written beside (its path completed below).
      {"SAT.imprimir", "Erro:Erro ao imprimir em Recibos: "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando + (c.com_impressora ? "" : " (no printer named)"));
    MonitorProgram monitor;
    Preparar(monitor, endereco);
    if (!c.com_impressora) monitor.Set("Geral", "Impressora", "");
    WriteFileBytes(monitor / "cfe.xml", CFeDoAparelho());
    const std::string comando = c.comando == "SAT.imprimir" ? c.comando + "(" + (monitor / "cfe.xml").string() + ")" : c.comando;
    monitor.Set("Geral", "TempoLimiteImpressao", std::to_string(kPrazoLongo));
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();

    size_t antes = servico.Requests().size();
    const auto inicio = Relogio::now();
    monitor.Send(comando);
    ASSERT_TRUE(ServicoRecebeu(servico, antes)) << "the print never reached the service";
    // The printing terminal's next command, written while its print waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    monitor.Send("NFE.Ativo");
    for (const char* outro : {"_2", "_3"}) {
      const auto antes = Relogio::now();
      EXPECT_EQ(monitor.Command("NFE.Ativo", outro).Answer, "OK: Ativo\r\n") << outro;
      EXPECT_LT(Relogio::now() - antes, std::chrono::seconds(1)) << outro;
    }
    ConsoleResponde(console);
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(kPrazoLongo)) << "the other terminals waited for the print";
    EXPECT_EQ(RespostasDoTerminal(monitor, "", 2, std::chrono::seconds(kPrazoLongo) + kFolga),
              c.falha + sem_resposta + "\r\nOK: Ativo\r\n");
    EXPECT_GE(Relogio::now() - inicio, std::chrono::seconds(kPrazoLongo));

    // SIGTERM while the print waits.
    EXPECT_EQ(EncerrarDuranteAImpressao(monitor, servico, comando), c.falha + interrompida);

    // Killed while the print waits: answered once, at the next start, as a command that may not
    // have run to its end.
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    antes = servico.Requests().size();
    monitor.Send(comando);
    ASSERT_TRUE(ServicoRecebeu(servico, antes));
    monitor.Kill();
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(monitor.TakeAnswer("", std::chrono::seconds(10)), "Erro: Timeout\r\n");
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// An NFC-e authorised and then printed (the send's print parameter) on a service that never
// answers: the answer keeps the authorisation, the print's failure told after it, as a print
// failing in the command is.
TEST(ServicoDeImpressaoPrograma, AReceiptThatCannotBePrintedAfterItsAuthorisationKeepsIt) {
  LoopbackHttpServer servico;
  const std::string endereco = Mudo(servico);
  orvo::testing::TaxServiceStandIn sefaz;
  sefaz.ReplyScripted("/NfeAutorizacao", {[](const orvo::testing::RecordedRequest& r) {
                        return orvo::nfe::teste::RetEnviSincrona(r, 100, "Autorizado o uso da NF-e");
                      }});
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  UsarServicosDeTeste(monitor, "[NFCe_SP_H]\r\nURL-QRCode=https://qrcode.example/\r\n"
                               "URL-ConsultaNFCe=https://consulta.example/\r\nNfeAutorizacao_4.00=" +
                                   sefaz.Url("/NfeAutorizacao") + "\r\n");
  monitor.Set("WebService", "UF", "SP");
  monitor.Set("NFCe", "IdToken", "1");
  monitor.Set("NFCe", "Token", "CSCDETESTE123");
  monitor.Set("DANFE", "MostraPreview", "0");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  WriteFileBytes(monitor / "nfce.ini",
                 "[Identificacao]\r\nNaturezaOperacao=VENDA AO CONSUMIDOR\r\nModelo=65\r\nSerie=2\r\nNumero=502\r\n"
                 "indPres=1\r\n[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\nIE=110042490114\r\n"
                 "CRT=1\r\nLogradouro=RUA DAS FLORES\r\nNumero=100\r\nBairro=CENTRO\r\nCidade=Sao Paulo\r\n"
                 "CidadeCod=3550308\r\nUF=SP\r\nCEP=01001000\r\n[Produto001]\r\nCodigo=10\r\nEAN=SEM GTIN\r\n"
                 "Descricao=CAFE 500G\r\nNCM=09012100\r\nCFOP=5102\r\nUnidade=UN\r\nQuantidade=1\r\nValorUnitario=15\r\n"
                 "ValorTotal=15\r\n[ICMS001]\r\nCSOSN=102\r\n[PIS001]\r\nCST=49\r\n[COFINS001]\r\nCST=49\r\n[Total]\r\n"
                 "ValorProduto=15\r\nValorNota=15\r\n[Transportador]\r\nFretePorConta=9\r\n[pag001]\r\ntpag=01\r\n"
                 "vPag=15\r\n");
  const size_t antes = servico.Requests().size();
  const std::string resposta =
      Texto(monitor.Command("NFE.CriarEnviarNFe(" + Aspas((monitor / "nfce.ini").string()) + ",1,1)").Answer);
  EXPECT_TRUE(resposta.starts_with("OK: ")) << resposta;
  EXPECT_NE(resposta.find("CStat=100"), std::string::npos) << resposta;
  EXPECT_TRUE(resposta.ends_with("\r\nErro ao imprimir: Erro ao imprimir em Recibos: o serviço de impressão em " + endereco +
                                 " não respondeu em " + std::to_string(kPrazo) + " s\r\n"))
      << resposta;
  EXPECT_GT(servico.Requests().size(), antes) << "the receipt never reached the service";
  EXPECT_EQ(monitor.Stop(), "");
}

// A CF-e sale or cancellation the device has done, whose receipt waits for a service that never
// answers: the answer is the device's work with the print's failure told after it, never a failed
// sale (the point-of-sale program would sell again); the other terminals are answered meanwhile.
// SIGTERM during the wait ends the monitor at once with the print told as interrupted. A monitor
// killed during the wait answers the done work once at its next start, the print told as not
// ended, never "Erro: Timeout".
TEST(ServicoDeImpressaoPrograma, ASATSaleWhoseReceiptWaitsAnswersTheSaleAndThePrintsFailure) {
  constexpr int kPrazoLongo = 6;
  LoopbackHttpServer servico;
  const std::string endereco = Mudo(servico);
  // The receipt printer the settings name, asked for by the print.
  const std::string sem_resposta = "Erro ao imprimir em Recibos: o serviço de impressão em " + endereco +
                                   " não respondeu em " + std::to_string(kPrazoLongo) + " s";
  orvo::testing::TempDir roteiro;
  fs::create_directories(roteiro.path());
  orvo::testing::SatStubPasta stub{roteiro.path().string()};
  // The device accepts each sale and cancellation it is sent.
  const auto aparelho_aceita = [&stub] {
    stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
    stub.Responder("CancelarUltimaVenda", RespostaCancelamentoAceito());
  };
  struct {
    std::string comando;  // "<cfe>": the CF-e file written beside
    std::string inicio, feito;  // how the device's work is answered
    std::string extrato;  // what a failure of its receipt adds
  } casos[] = {
      {"SAT.CriarEnviar(venda.ini)", "[Retorno]\r\nSucesso=1\r\nSessao=",
       "\r\nCodigo=6000\r\nMensagem=Emitido com sucesso + conteudo notas.\r\nNumeroCFe=12\r\nChaveCFe=" +
           ChaveDoCFeDoAparelho(),
       "\r\nErro ao imprimir o extrato do CF-e: "},
      {"SAT.cancelar(<cfe>)", "OK CFe: ", "OK CFe: 35240511222333000181590009000040190000135",
       "\r\nErro ao imprimir o extrato do cancelamento: "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    MonitorProgram monitor;
    monitor.SetEnvironment(orvo::testing::kVariavelPastaSatStub, roteiro.path().string());
    Preparar(monitor, endereco);
    monitor.Set("Geral", "TempoLimiteImpressao", std::to_string(kPrazoLongo));
    monitor.Set("SAT", "NomeDLL", orvo::testing::CaminhoDoSatStub());
    WriteFileBytes(monitor / "venda.ini", IniDeVenda());
    WriteFileBytes(monitor / "cfe.xml", CFeDoAparelho());
    std::string comando = c.comando;
    if (const size_t p = comando.find("<cfe>"); p != std::string::npos) comando.replace(p, 5, (monitor / "cfe.xml").string());
    const auto confere = [&c](const std::string& resposta, const std::string& falha) {
      EXPECT_TRUE(resposta.starts_with(c.inicio)) << resposta;
      EXPECT_TRUE(resposta.ends_with(c.feito + c.extrato + falha)) << resposta;
    };
    ASSERT_TRUE(monitor.Start()) << monitor.Output();

    aparelho_aceita();
    size_t antes = servico.Requests().size();
    const auto inicio = Relogio::now();
    monitor.Send(comando);
    ASSERT_TRUE(ServicoRecebeu(servico, antes)) << "the receipt never reached the service";
    for (const char* outro : {"_2", "_3"}) {
      const auto antes = Relogio::now();
      EXPECT_EQ(monitor.Command("NFE.Ativo", outro).Answer, "OK: Ativo\r\n") << outro;
      EXPECT_LT(Relogio::now() - antes, std::chrono::seconds(1)) << outro;
    }
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(kPrazoLongo)) << "the other terminals waited for the print";
    confere(Texto(monitor.TakeAnswer("", std::chrono::seconds(kPrazoLongo) + kFolga)), sem_resposta);
    EXPECT_GE(Relogio::now() - inicio, std::chrono::seconds(kPrazoLongo));

    // SIGTERM while the receipt waits.
    aparelho_aceita();
    confere(EncerrarDuranteAImpressao(monitor, servico, comando),
            "Erro ao imprimir em Recibos: a impressão foi interrompida: o monitor está sendo encerrado");

    // Killed while the receipt waits: the done work answered once, at the next start.
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    aparelho_aceita();
    antes = servico.Requests().size();
    monitor.Send(comando);
    ASSERT_TRUE(ServicoRecebeu(servico, antes));
    monitor.Kill();
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    confere(Texto(monitor.TakeAnswer("", std::chrono::seconds(10))),
            "a impressão foi interrompida: o monitor parou antes do fim da impressão");
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    EXPECT_EQ(monitor.Stop(), "");
    // Nothing of the waiting answer is left for a later command of the terminal.
    for (const auto& entrada : fs::directory_iterator(monitor.Folder()))
      EXPECT_FALSE(entrada.path().string().ends_with(".aguardando")) << entrada.path();
  }
}

// A print typed on the console waits off the intake as a terminal's does: a terminal's command and
// the console's pages are answered meanwhile, the console's next command waits behind it, and the
// command's own outcome reaches the pane once the print ends. SIGTERM during the wait ends the
// monitor at once; a kill during it leaves nothing for the terminals.
TEST(ServicoDeImpressaoPrograma, APrintTypedOnTheConsoleNeverHoldsUpTheIntake) {
  constexpr int kPrazoLongo = 6;
  LoopbackHttpServer servico;
  const std::string endereco = Mudo(servico);
  const std::string falha = "OK: Erro:Fila de impressão \"etq1\": ";
  // The start of the console's JSON answer whose pane holds that command and its answer alone.
  const auto painel = [](const std::string& comando, const std::string& resposta) {
    std::string json = "{\"resposta\":\"";
    for (const char c : comando + "\r\n" + resposta + "\r\n") {
      if (c == '"') json += "\\\"";
      else if (c == '\r') json += "\\r";
      else if (c == '\n') json += "\\n";
      else json += c;
    }
    return json + "\",";
  };
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  monitor.Set("Geral", "TempoLimiteImpressao", std::to_string(kPrazoLongo));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor), outra_aba(monitor);
  ASSERT_TRUE(console.Aberta() && outra_aba.Aberta()) << monitor.Output();

  size_t antes = servico.Requests().size();
  const auto inicio = Relogio::now();
  auto impressao = std::async(std::launch::async, [&] {
    auto r = console.Digitar("ETQ.Imprime");
    return std::make_pair(r, Relogio::now());
  });
  ASSERT_TRUE(ServicoRecebeu(servico, antes)) << "the print never reached the service";
  // The console's next command, typed while the print waits: answered after it.
  auto seguinte = std::async(std::launch::async, [&] {
    auto r = outra_aba.Digitar("NFE.Versao");
    return std::make_pair(r, Relogio::now());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // (answered while the print still waits: told by the print itself, not by a time that a loaded
  // machine could stretch)
  EXPECT_EQ(monitor.Command("NFE.Ativo", "_2").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(impressao.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "the terminal was answered only once the console's print had ended";
  {
    SessaoNoConsole terceira(monitor);
    ConsoleResponde(terceira);
  }
  EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(kPrazoLongo)) << "the terminal waited for the console's print";
  const auto [resposta, quando] = impressao.get();
  ASSERT_TRUE(resposta) << monitor.Output();
  EXPECT_GE(quando - inicio, std::chrono::seconds(kPrazoLongo));
  // The pane holds the print's outcome, not the terminal's command answered meanwhile.
  EXPECT_TRUE(resposta->starts_with(painel("ETQ.Imprime", falha + "o serviço de impressão em " + endereco +
                                                               " não respondeu em " + std::to_string(kPrazoLongo) + " s")))
      << *resposta;
  const auto [versao, quando_versao] = seguinte.get();
  ASSERT_TRUE(versao);
  EXPECT_TRUE(versao->starts_with("{\"resposta\":\"NFE.Versao\\r\\nOK: ")) << *versao;
  EXPECT_GE(quando_versao - inicio, std::chrono::seconds(kPrazoLongo)) << "the console's next command did not wait for the print";
  // The command log keeps the order typed, the terminal's command answered meanwhile before both.
  const std::string log = Texto(orvo::testing::ReadFileBytes(monitor / "LOG.TXT"));
  const size_t ativo = log.find(" - NFE.Ativo\r\n"), etiqueta = log.find(" - ETQ.Imprime\r\n"),
               versao_no_log = log.find(" - NFE.Versao\r\n");
  EXPECT_TRUE(ativo < etiqueta && etiqueta < versao_no_log && versao_no_log != std::string::npos) << log;
  // Nothing of the console's command reached a terminal's answer file.
  EXPECT_FALSE(fs::exists(monitor / "SAINFE.TXT"));

  // SIGTERM while the console's print waits: the monitor ends at once.
  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  antes = servico.Requests().size();
  auto interrompida = std::async(std::launch::async, [&] { return console.Digitar("ETQ.Imprime"); });
  ASSERT_TRUE(ServicoRecebeu(servico, antes));
  const auto sinal = Relogio::now();
  kill(monitor.Pid(), SIGTERM);
  const int status = monitor.WaitForExit(std::chrono::seconds(20));
  EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  if (status < 0) monitor.Kill();
  EXPECT_LT(Relogio::now() - sinal, std::chrono::seconds(2));
  // The console's request is answered the interruption, not a server error.
  const std::optional<std::string> resposta_interrompida = interrompida.get();
  EXPECT_NE(PainelDoConsole(resposta_interrompida).find("a impressão foi interrompida: o monitor está sendo encerrado"),
            std::string::npos)
      << resposta_interrompida.value_or("(sem resposta)");
  EXPECT_NE(monitor.Output().find("a impressão foi interrompida: o monitor está sendo encerrado"), std::string::npos)
      << monitor.Output();

  // Killed while the console's print waits: the next start answers no terminal for it.
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole depois(monitor);
  ASSERT_TRUE(depois.Aberta());
  antes = servico.Requests().size();
  auto morta = std::async(std::launch::async, [&] { return depois.Digitar("ETQ.Imprime"); });
  ASSERT_TRUE(ServicoRecebeu(servico, antes));
  monitor.Kill();
  morta.wait();
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
  EXPECT_FALSE(fs::exists(monitor / "SAINFE.TXT"));
}

// A service that cuts its answer (before it or in its body), refuses the request, answers a body
// that is no IPP message (a web page, an empty or a short one) or creates a job without its number
// is named for what it did, not taken for a queue it lacks; one whose answer trickles in for longer
// than the deadline ends at the deadline.
TEST(ServicoDeImpressaoPrograma, ACutOrRefusedAnswerNamesWhatTheServiceDid) {
  LoopbackHttpServer servico;
  const std::string endereco = "127.0.0.1:" + std::to_string(servico.port(LoopbackPort::Http));
  CannedResponse cortada;
  cortada.drop = true;
  CannedResponse recusada;
  recusada.status = 503;
  recusada.reason = "Service Unavailable";
  const std::string ilegivel = "Resposta do serviço de impressão ilegível: ";
  CannedResponse pagina = CannedResponse::Text("<html>oops</html>", "text/html");
  CannedResponse vazia;
  vazia.headers = {"Content-Type: application/ipp"};
  CannedResponse poucos = vazia;
  poucos.body = std::string("\x02\x00\x00", 3);
  // The head announces 500 bytes; two come, and the connection is closed.
  CannedResponse corpo_cortado = vazia;
  corpo_cortado.body = std::string(500, '\x01');
  corpo_cortado.send_only = 2;
  struct {
    const char* nome;
    orvo::testing::RequestHandler resposta;
    std::string motivo;
  } casos[] = {
      {"cut", [cortada](const auto&) { return cortada; },
       "o serviço de impressão em " + endereco + " encerrou a conexão sem responder"},
      {"refused", [recusada](const auto&) { return recusada; }, "o serviço de impressão recusou o pedido (HTTP 503)"},
      {"an HTML page", [pagina](const auto&) { return pagina; }, ilegivel + "não é uma mensagem IPP (text/html)"},
      {"an empty body", [vazia](const auto&) { return vazia; }, ilegivel + "não é uma mensagem IPP (application/ipp)"},
      {"three bytes", [poucos](const auto&) { return poucos; }, ilegivel + "não é uma mensagem IPP (application/ipp)"},
      {"a body cut short", [corpo_cortado](const auto&) { return corpo_cortado; },
       "o serviço de impressão em " + endereco + " encerrou a conexão sem responder"},
      {"an answer trickling in", [](const auto& r) {
         CannedResponse gotejada = orvo::testing::RespostaIpp(r, 0, 7);
         gotejada.piece_size = 1;
         gotejada.piece_delay_ms = 60;
         return gotejada;
       },
       "o serviço de impressão em " + endereco + " não respondeu em " + std::to_string(kPrazo) + " s"},
      {"a job without its number", [](const auto& r) { return orvo::testing::RespostaIpp(r, 0); },
       "o serviço de impressão respondeu sem o número do trabalho (job-id)"},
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

// A PDF export never asks the print service anything: with printers named in the settings (the
// DANFE's, the NFC-e receipt's, the event's and the MDF-e form's) and a service that never answers, each PDF
// command answers its file at once, far before the print deadline.
TEST(ServicoDeImpressaoPrograma, APDFExportNeverWaitsForThePrintService) {
  LoopbackHttpServer servico;
  const std::string endereco = Mudo(servico);
  MonitorProgram monitor;
  Preparar(monitor, endereco);
  monitor.Set("Geral", "Impressora2", "Caixa");
  monitor.Set("Geral", "TempoLimiteImpressao", "60");
  WriteFileBytes(monitor / "COMPROVANTE.INI", "[empresa]\r\nnome=Loja Teste\r\n");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const fs::path amostras = orvo::testing::SharedDataDir() / "samples";
  const std::string criado = "OK: Arquivo criado em: ";
  const struct {
    std::string comando;
    std::string resposta;  // how the answer starts
  } casos[] = {
      {"NFE.ImprimirDANFePDF(" + Aspas(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml")) + ")", criado},
      {"NFE.ImprimirDANFePDF(" + Aspas(AmostraNFe("sped-nfe/nfce.xml")) + ")", criado},
      {"NFE.ImprimirEventoPDF(" + Aspas(AmostraNFe("sped-da/proccce.xml")) + ")", criado},
      {"MDFE.ImprimirDAMDFePDF(" +
           Aspas((amostras / "mdfe/sped-da/24210131626841000132580010000004881636061008-mdfe.xml").string()) + ")",
       criado},
      {"CPE.recibopdf(" + Aspas((monitor / "recibo.pdf").string()) + ")", "OK!"},
      // A preview is no print either.
      {"CPE.devtroca", "OK!"},
  };
  const size_t antes = servico.Requests().size();
  for (const auto& c : casos) {
    const auto inicio = Relogio::now();
    const CommandExchange r = monitor.Run(c.comando, "", std::chrono::seconds(90));
    EXPECT_EQ(r.Problem, "") << c.comando;
    EXPECT_TRUE(Texto(r.Answer).starts_with(c.resposta)) << c.comando << ": " << Texto(r.Answer);
    EXPECT_LT(Relogio::now() - inicio, kFolga) << c.comando;
  }
  EXPECT_EQ(servico.Requests().size(), antes);
}

}  // namespace
}  // namespace orvo::monitor::teste
