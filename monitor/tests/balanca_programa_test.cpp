// The BAL and ETQ commands through the monitor program: the weight read from a scripted scale on
// a pseudo-terminal (the port the settings name, opened as the settings are loaded), and the label
// file sent as a raw job to a print service of the test's own, whose queues print into files.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "monitor/tests/programa_test_support.h"
#include "tests/support/local_print_service.h"
#include "tests/support/resolvedor_parado.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CommandExchange;
using orvo::testing::LocalPrintService;
using orvo::testing::MonitorProgram;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

const std::string kENQ = "\x05";
std::string Quadro(const std::string& campo) { return "\x02" + campo + "\x03"; }

// A socket listening on a loopback port of the system's choice, and that port; -1 on a failure.
int EscutarEmLoopback(int& porta) {
  const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
  if (servidor < 0) return -1;
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  if (::bind(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || ::listen(servidor, 4) != 0 ||
      ::getsockname(servidor, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
    ::close(servidor);
    return -1;
  }
  porta = ntohs(endereco.sin_port);
  return servidor;
}

// Sends the command and waits until the monitor has answered it, leaving the answer file where
// it is (an answer not taken yet stays ahead of it), then takes the answer file.
std::string ResponderSemTomar(MonitorProgram& monitor, const std::string& comando) {
  monitor.Send(comando);
  for (int i = 0; i < 18000 && (fs::exists(monitor / "ENTNFE.TXT") || fs::exists(monitor / "ENTNFE.TXT.processando") ||
                               fs::exists(monitor / "ENTNFE.TXT.respondido"));
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return monitor.TakeAnswer();
}

// The monitor started with the scale on the scripted device's port.
void IniciarComBalanca(MonitorProgram& monitor, ScriptedSerialDevice& balanca) {
  ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
  balanca.Start();
  monitor.Set("Geral", "PortaBalanca", balanca.SlavePath());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
}

// One scale answering in turn every way it can: each reading is one command, in order.
TEST(BalancaPrograma, LerPesoPorRespostaDaBalanca) {
  struct {
    const char* nome;
    std::vector<std::string> respostas;  // one per request; empty: the scale stays silent
    const char* resposta;
  } casos[] = {
      {"estavel", {Quadro("01235")}, "OK: 1,235\r\n"},
      {"meio quilo", {Quadro("00500")}, "OK: 0,5\r\n"},
      {"zero", {Quadro("00000")}, "OK: 0\r\n"},
      {"duas vezes instavel, depois estavel", {Quadro("IIIII"), Quadro("IIIII"), Quadro("02500")}, "OK: 2,5\r\n"},
      {"negativo", {Quadro("NNNNN")}, "OK: 0\r\n"},
      {"sobrecarga", {Quadro("SSSSS")}, "OK: 0\r\n"},
      // No weight at all is the failure it is, never a weight of 0.
      {"quadro sem sentido", {Quadro("1x345")}, "OK: Erro:Resposta da balança ilegível: \"1x345\"\r\n"},
      {"quadro cortado", {"\x02" "01"},
       "OK: Erro:Resposta da balança ilegível: \"01\" (quadro interrompido antes do ETX)\r\n"},
      {"bytes sem STX", {"hello world"}, "OK: Erro:Resposta da balança ilegível: \"hello world\"\r\n"},
      {"silencio", {}, "OK: Erro:A balança não respondeu em 1000 ms\r\n"},
  };
  ScriptedSerialDevice balanca;
  for (const auto& c : casos) {
    for (const std::string& r : c.respostas) balanca.Expect(kENQ).Reply(r);
    if (c.respostas.empty()) balanca.Expect(kENQ);
  }
  MonitorProgram monitor;
  IniciarComBalanca(monitor, balanca);
  for (const auto& c : casos) {
    const CommandExchange r = monitor.Command("BAL.LerPeso");
    EXPECT_EQ(rtl::Cp1252ToUtf8(r.Answer), c.resposta) << c.nome;
    EXPECT_NE(Texto(r.Log).find("BAL.LerPeso"), std::string::npos) << c.nome << ": " << r.Log;
  }
  EXPECT_EQ(balanca.Finish(), "") << balanca.Transcript();
  EXPECT_EQ(monitor.Stop(), "");
}

// A scale that never settles is read until the time-out, and answered as no weight.
TEST(BalancaPrograma, BalancaQueNaoEstabilizaResponde0) {
  ScriptedSerialDevice balanca;
  balanca.Expect(kENQ).Reply(Quadro("IIIII")).RepeatForever();
  MonitorProgram monitor;
  IniciarComBalanca(monitor, balanca);
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 0\r\n");
  balanca.Finish(100);
  EXPECT_EQ(monitor.Stop(), "");
}

// A scale port that cannot be opened: the command answers the device's message, naming the port.
TEST(BalancaPrograma, PortaQueNaoAbreRespondeOErro) {
  MonitorProgram monitor;
  monitor.Set("Geral", "PortaBalanca", "/dev/ttyNaoExiste97");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = Texto(monitor.Command("BAL.LerPeso").Answer);
  EXPECT_TRUE(resposta.starts_with("OK: Erro:")) << resposta;
  EXPECT_NE(resposta.find("/dev/ttyNaoExiste97"), std::string::npos) << resposta;
  EXPECT_EQ(monitor.Stop(), "");
}

// A scale that hangs up in the middle of its answer (unplugged): the reading answers the port's
// error at once, not a weight, the next command is answered, and so is a reading after it (the
// scale still gone); a stop request during a reading ends the monitor.
TEST(BalancaPrograma, AScaleThatHangsUpMidAnswerIsAnErrorAndTheMonitorGoesOn) {
  ScriptedSerialDevice balanca;
  balanca.Expect(kENQ).Reply("\x02" "01").Pause(100).HangUp();
  MonitorProgram monitor;
  IniciarComBalanca(monitor, balanca);
  for (int leitura = 1; leitura <= 2; ++leitura) {
    const std::string resposta = Texto(monitor.Command("BAL.LerPeso").Answer);
    EXPECT_TRUE(resposta.starts_with("OK: Erro:")) << leitura << ": " << resposta;
    EXPECT_NE(resposta.find(balanca.SlavePath()), std::string::npos) << leitura << ": " << resposta;
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n") << leitura;
  }
  EXPECT_EQ(balanca.Finish(), "") << balanca.Transcript();

  // A silent scale: the stop request comes while the reading waits.
  ScriptedSerialDevice muda;
  muda.Expect(kENQ);
  MonitorProgram outro;
  IniciarComBalanca(outro, muda);
  outro.Send("BAL.LerPeso");
  for (int i = 0; i < 90000 && fs::exists(outro / "ENTNFE.TXT"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(outro.Pid(), SIGTERM);
  const int status = outro.WaitForExit();
  EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << outro.Output();
  if (status < 0) outro.Kill();
  muda.Finish(100);
}

// A scale that keeps sending after STX and never ends its frame (another device on the port, a
// wrong speed): each reading is answered within its second, cut off at the answer's ceiling and
// quoted cut, so neither the answer nor LOG.TXT nor the monitor's memory grows with what the scale
// sends.
TEST(BalancaPrograma, AScaleThatKeepsSendingIsCutOffAtTheCeilingAndQuotedCut) {
  ScriptedSerialDevice balanca;
  balanca.Responder([](const std::string& recebido) {
    return recebido.find(kENQ) == std::string::npos ? std::string() : "\x02" + std::string(8192, '1');
  });
  MonitorProgram monitor;
  IniciarComBalanca(monitor, balanca);
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  const std::string esperada = "OK: Erro:Resposta da balança ilegível: \"" + std::string(120, '1') +
                               "…\" (mais de 4096 bytes sem o ETX)";
  const long memoria_antes = MemoriaResidenteKiB(monitor.Pid());
  for (int leitura = 1; leitura <= 3; ++leitura) {
    SCOPED_TRACE(leitura);
    const auto inicio = std::chrono::steady_clock::now();
    const CommandExchange r = monitor.Command("BAL.LerPeso");
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5)) << "the reading's 1 s, and the load";
    EXPECT_LT(r.Answer.size(), 300u);
    EXPECT_EQ(Texto(r.Answer), esperada);
    EXPECT_LT(r.Log.size(), 1024u) << r.Log.substr(0, 300);
  }
  EXPECT_LT(MemoriaResidenteKiB(monitor.Pid()) - memoria_antes, 2 * 1024) << "KiB before " << memoria_antes;
  EXPECT_EQ(monitor.Stop(), "");
  balanca.Finish();
}

// Points the running monitor's settings file at another scale port (a user editing the file).
void TrocarPortaDaBalanca(MonitorProgram& monitor, const std::string& porta) {
  const fs::path ini = monitor / "Vestrel_DFe.ini";
  const std::string texto = orvo::testing::ReadFileBytes(ini);
  WriteFileBytes(ini, std::regex_replace(texto, std::regex("PortaBalanca=[^\r\n]*"), "PortaBalanca=" + porta));
}

// Reloading the settings with the scale open: an unchanged port leaves the scale reading, a
// changed one is used by the next reading; a port that does not open leaves the rest of the
// settings in force, answers a warning naming the port, and the monitor answers the next command.
TEST(BalancaPrograma, RecarregarConfiguracaoComBalancaAberta) {
  ScriptedSerialDevice primeira, segunda;
  primeira.Expect(kENQ).Reply(Quadro("01000")).Expect(kENQ).Reply(Quadro("01500"));
  segunda.Expect(kENQ).Reply(Quadro("02000"));
  ASSERT_FALSE(segunda.SlavePath().empty()) << segunda.Error();
  segunda.Start();
  MonitorProgram monitor;
  IniciarComBalanca(monitor, primeira);

  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 1\r\n");
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n") << "same port: nothing to change";
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 1,5\r\n");

  TrocarPortaDaBalanca(monitor, segunda.SlavePath());
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 2\r\n") << "the new port is read";

  TrocarPortaDaBalanca(monitor, "/dev/ttyNaoExiste97");
  const std::string aviso = Texto(monitor.Command("NFE.LerIni").Answer);
  EXPECT_TRUE(aviso.starts_with("OK: Aviso: a balança na porta /dev/ttyNaoExiste97 não pôde ser aberta: ")) << aviso;
  EXPECT_NE(aviso.find("arquivo ou pasta não encontrado"), std::string::npos) << aviso;
  const CommandExchange proximo = monitor.Command("NFE.LerIni");
  EXPECT_NE(Texto(proximo.Log).find("Aviso: a balança"), std::string::npos) << proximo.Log;

  EXPECT_EQ(primeira.Finish(100), "") << primeira.Transcript();
  EXPECT_EQ(segunda.Finish(100), "") << segunda.Transcript();
  EXPECT_EQ(monitor.Stop(), "");
}

// A scale on TCP that closes its connection after every reading (as converters between a serial
// scale and the network do): the next reading connects again, every time.
TEST(BalancaPrograma, BalancaTcpQueFechaAConexaoAposCadaLeitura) {
  int porta = 0;
  const int servidor = EscutarEmLoopback(porta);
  ASSERT_GE(servidor, 0);
  std::atomic<int> conexoes{0};
  std::thread balanca([&] {
    for (int i = 0; i < 10; ++i) {
      const int c = ::accept(servidor, nullptr, nullptr);
      if (c < 0) return;
      ++conexoes;
      char pedido = 0;
      if (::read(c, &pedido, 1) == 1 && pedido == kENQ[0]) {
        const std::string quadro = Quadro("0" + std::to_string(1000 + i * 100));
        (void)!::write(c, quadro.data(), quadro.size());
      }
      ::close(c);
    }
  });

  MonitorProgram monitor;
  monitor.Set("Geral", "PortaBalanca", "TCP:127.0.0.1:" + std::to_string(porta));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  for (int i = 0; i < 10; ++i) {
    const std::string esperado = "OK: 1," + std::to_string(i) + "\r\n";
    EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, i == 0 ? "OK: 1\r\n" : esperado) << "leitura " << i + 1;
  }
  EXPECT_EQ(monitor.Stop(), "");
  ::shutdown(servidor, SHUT_RDWR);
  ::close(servidor);
  balanca.join();
  EXPECT_EQ(conexoes.load(), 10);
}

// A scale on TCP that begins its frame and does not end it: first it falls silent, then it closes
// the connection. Both readings are an answer cut short, naming what came, never a scale that did
// not answer.
TEST(BalancaPrograma, AFrameCutShortOnTcpIsAnUnreadableAnswer) {
  int porta = 0;
  const int servidor = EscutarEmLoopback(porta);
  ASSERT_GE(servidor, 0);
  // One connection: the first request's frame is cut and the scale falls silent; the second's is
  // cut and the connection closed.
  std::thread balanca([&] {
    const int c = ::accept(servidor, nullptr, nullptr);
    if (c < 0) return;
    char pedido = 0;
    for (const std::string& cortado : {std::string("\x02" "01"), std::string("\x02" "0\x01")})
      if (::read(c, &pedido, 1) == 1 && pedido == kENQ[0]) (void)!::write(c, cortado.data(), cortado.size());
    ::close(c);
  });

  MonitorProgram monitor;
  monitor.Set("Geral", "PortaBalanca", "TCP:127.0.0.1:" + std::to_string(porta));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(rtl::Cp1252ToUtf8(monitor.Command("BAL.LerPeso").Answer),
            "OK: Erro:Resposta da balança ilegível: \"01\" (quadro interrompido antes do ETX)\r\n")
      << "silent after its start";
  EXPECT_EQ(rtl::Cp1252ToUtf8(monitor.Command("BAL.LerPeso").Answer),
            "OK: Erro:Resposta da balança ilegível: \"0[SOH]\" (quadro interrompido antes do ETX)\r\n")
      << "closed after its start";
  EXPECT_EQ(monitor.Stop(), "");
  ::shutdown(servidor, SHUT_RDWR);
  ::close(servidor);
  balanca.join();
}

// A scale on TCP answering `peso` to every request, on its own loopback port, for as long as it
// lives (each connection served until the peer closes it).
class BalancaTcp {
 public:
  explicit BalancaTcp(std::string peso) : peso_(std::move(peso)) {
    servidor_ = EscutarEmLoopback(porta_);
    if (servidor_ < 0) return;
    servico_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(servidor_, nullptr, nullptr);
        if (c < 0) return;
        char pedido = 0;
        const std::string quadro = Quadro(peso_);
        while (::read(c, &pedido, 1) == 1)
          if (pedido == kENQ[0]) (void)!::write(c, quadro.data(), quadro.size());
        ::close(c);
      }
    });
  }
  ~BalancaTcp() {
    ::shutdown(servidor_, SHUT_RDWR);
    ::close(servidor_);
    if (servico_.joinable()) servico_.join();
  }
  std::string Porta() const { return "TCP:127.0.0.1:" + std::to_string(porta_); }

 private:
  std::string peso_;
  int servidor_ = -1;
  int porta_ = 0;
  std::thread servico_;
};

// Reloading the settings with a TCP scale: an unchanged address keeps reading, a new one is read
// by the next reading, an address where nothing listens is a warning naming it and the rest of
// the settings stay in force.
TEST(BalancaPrograma, RecarregarConfiguracaoComBalancaTcp) {
  BalancaTcp primeira("01000"), segunda("02000");
  MonitorProgram monitor;
  monitor.Set("Geral", "PortaBalanca", primeira.Porta());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 1\r\n");
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n") << "same address: nothing to change";
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 1\r\n");

  TrocarPortaDaBalanca(monitor, segunda.Porta());
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, "OK: 2\r\n") << "the new address is read";

  // An address where nothing listens for the rest of the test (a port merely freed may be taken
  // by another test's stand-in).
  const orvo::testing::RefusingPort recusada;
  const std::string livre = "TCP:127.0.0.1:" + std::to_string(recusada.port());
  TrocarPortaDaBalanca(monitor, livre);
  const std::string aviso = Texto(monitor.Command("NFE.LerIni").Answer);
  EXPECT_TRUE(aviso.starts_with("OK: Aviso: a balança na porta " + livre + " não pôde ser aberta: ")) << aviso;
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// A scale on TCP named by a host whose look-up never ends (a DNS server that takes the question and
// never answers): the start goes on after the scale's time-out with the scale's warning, a reading
// answers the connection's error naming the host within its time-out, the monitor goes on
// answering, and a stop request during the look-up of another reading ends the monitor.
TEST(BalancaPrograma, AScaleWhoseNameNeverResolvesIsAnErrorWithinItsTimeOutAndTheStopEndsTheWait) {
  const std::string host = orvo::testing::NomeQueNaoResolve("balanca");
  MonitorProgram monitor;
  for (const auto& [nome, valor] : orvo::testing::AmbienteDoResolvedorParado()) monitor.SetEnvironment(nome, valor);
  monitor.Set("Geral", "PortaBalanca", "TCP:" + host + ":4001");
  const auto inicio = std::chrono::steady_clock::now();
  ASSERT_TRUE(monitor.Launch()) << monitor.Output();
  // Ready well before the test's own backstop: the look-up was given up at the scale's time-out.
  ASSERT_TRUE(monitor.WaitForOutput("Aguardando comandos", std::chrono::seconds(60))) << monitor.Output();
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(60));
  EXPECT_NE(monitor.Output().find("a balança na porta TCP:" + host + ":4001 não pôde ser aberta"), std::string::npos)
      << monitor.Output();

  const auto antes = std::chrono::steady_clock::now();
  const CommandExchange r = monitor.Run("BAL.LerPeso", "", std::chrono::seconds(60));
  EXPECT_EQ(r.Problem, "");
  const std::string resposta = Texto(r.Answer);
  EXPECT_TRUE(resposta.starts_with("OK: Erro:")) << resposta;
  EXPECT_NE(resposta.find(host), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("tempo de espera esgotado"), std::string::npos) << resposta;
  EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(60));
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");

  // Asked again, the name is waited for on the look-up still under way: no thread more is left
  // behind by each reading of a scale whose resolver never answers.
  const auto threads = [&] {
    return std::distance(fs::directory_iterator("/proc/" + std::to_string(monitor.Pid()) + "/task"),
                         fs::directory_iterator());
  };
  const auto antes_das_leituras = threads();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Texto(monitor.Command("BAL.LerPeso").Answer).starts_with("OK: Erro:"));
  EXPECT_LE(threads(), antes_das_leituras);

  // A stop request while the next reading waits for the name.
  monitor.Send("BAL.LerPeso");
  for (int i = 0; i < 90000 && fs::exists(monitor / "ENTNFE.TXT"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(monitor.Pid(), SIGTERM);
  const int status = monitor.WaitForExit();
  EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
  if (status < 0) monitor.Kill();
}

// Any other BAL method reads nothing and answers nothing; an answer the caller has not taken stays
// ahead of it in the answer file.
TEST(BalancaPrograma, OutroMetodoEArquivoDeResposta) {
  ScriptedSerialDevice balanca;  // never asked
  MonitorProgram monitor;
  IniciarComBalanca(monitor, balanca);
  // A method the scale does not have did nothing: never an empty success.
  EXPECT_EQ(Texto(monitor.Command("BAL.tara").Answer), "ERRO: Comando inválido (BAL.tara)");

  // An empty label file is no label: nothing reaches the printer, and the answer says so.
  WriteFileBytes(monitor / "ETIQUETA.TXT", "");
  EXPECT_EQ(Texto(monitor.Command("ETQ.imprime").Answer), "OK: Erro:Arquivo ETIQUETA.TXT vazio: nenhuma etiqueta foi impressa");
  fs::remove(monitor / "ETIQUETA.TXT");
  WriteFileBytes(monitor / "SAINFE.TXT", "OK: anterior\r\n");
  EXPECT_EQ(Texto(ResponderSemTomar(monitor, "BAL.tara")), "OK: anterior\r\nERRO: Comando inválido (BAL.tara)");

  EXPECT_EQ(balanca.Finish(100), "") << balanca.Transcript();
  EXPECT_EQ(monitor.Stop(), "");
}

// The guide's way of trying the scale by hand, followed as a user follows it: the scripted scale
// of `make balanca-teste` started as its own program, the port it prints put in the settings, and
// "BAL.LerPeso" answered with the weight the guide promises.
TEST(BalancaPrograma, TheGuidesScriptedScaleAnswersWhatTheGuideShows) {
  const std::string guia = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "scale-labels.md");
  std::smatch promessa;
  ASSERT_TRUE(std::regex_search(guia, promessa, std::regex("\"BAL\\.LerPeso\" in `run/ENTNFE\\.TXT`\\s+answers \"([^\"]+)\"")))
      << "the scale guide no longer shows the answer of its example";

  const std::string programa = orvo::testing::MonitorProgramPath("orvo_balanca_teste");
  ASSERT_FALSE(programa.empty()) << "no orvo_balanca_teste beside the test program";
  TempDir aparte;
  const fs::path saida = aparte / "balanca.out";
  const pid_t pid = orvo::testing::StartChild({programa}, aparte.path(), saida);
  ASSERT_GT(pid, 0);
  std::smatch porta;
  std::string texto;
  for (int i = 0; i < 18000; ++i) {
    texto = fs::exists(saida) ? orvo::testing::ReadFileBytes(saida) : std::string();
    if (std::regex_search(texto, porta, std::regex("  PortaBalanca=(\\S+)\n"))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(porta.empty()) << "the scale printed no port: " << texto;
  EXPECT_NE(texto.find("In run/Vestrel_DFe.ini, section [Geral]:"), std::string::npos) << texto;

  MonitorProgram monitor;
  monitor.Set("Geral", "PortaBalanca", porta.str(1));
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("BAL.LerPeso").Answer, promessa.str(1) + "\r\n");
  EXPECT_EQ(monitor.Stop(), "");

  kill(pid, SIGTERM);  // Ctrl+C, as the guide ends it
  int estado = 0;
  waitpid(pid, &estado, 0);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << orvo::testing::ReadFileBytes(saida);
}

// The label printer's queues on a print service of the test's own: "etq1", the default "0".
class EtiquetaPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cups.started()) << cups.log();
    monitor.SetEnvironment("CUPS_SERVER", (cups.QueueFile("0").parent_path() / "cups.sock").string());
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }

  LocalPrintService cups{{"etq1", "0"}};
  MonitorProgram monitor;
};

// A label in the printer's own language (escape codes, bytes above 7Fh) reaches the printer byte
// for byte, on the queue of the settings, or on "0" when the settings name none.
TEST_F(EtiquetaPrograma, ImprimeEnviaOArquivoCruParaAFila) {
  const std::string etiqueta = "\x1B" "A\x1BV100\x1BH200CAF\xC9 500g\r\n\x1BQ1\x1BZ\r\n";
  WriteFileBytes(monitor / "ETIQUETA.TXT", etiqueta);
  monitor.Set("Geral", "ImpressoraETQ", "etq1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const CommandExchange r = monitor.Command("ETQ.imprime");
  EXPECT_EQ(r.Answer, "OK: OK!\r\n");
  EXPECT_EQ(cups.WaitForQueueFile("etq1", etiqueta.size()), etiqueta);
  EXPECT_TRUE(r.Jobs.empty()) << "a label is no document of the print record";
  EXPECT_EQ(monitor.Stop(), "");

  // Without the setting: queue "0". The file is found whatever the case of its name.
  MonitorProgram sem_chave;
  sem_chave.SetEnvironment("CUPS_SERVER", (cups.QueueFile("0").parent_path() / "cups.sock").string());
  WriteFileBytes(sem_chave / "etiqueta.txt", "ZERO\r\n");
  ASSERT_TRUE(sem_chave.Start()) << sem_chave.Output();
  EXPECT_EQ(sem_chave.Command("ETQ.Imprime").Answer, "OK: OK!\r\n");
  EXPECT_EQ(cups.WaitForQueueFile("0", 6), "ZERO\r\n");
  EXPECT_EQ(sem_chave.Stop(), "");
}

// A queue the print service refuses answers its error; a queue name is never run as a command.
TEST_F(EtiquetaPrograma, FilaRecusadaRespondeOErroSemShell) {
  TempDir fora;
  const fs::path marca = fora / "marca";
  WriteFileBytes(monitor / "ETIQUETA.TXT", "^XA^FDteste^FS^XZ");
  monitor.Set("Geral", "ImpressoraETQ", "x; touch " + marca.string());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = Texto(monitor.Command("ETQ.imprime").Answer);
  EXPECT_TRUE(resposta.starts_with("OK: Erro:")) << resposta;
  EXPECT_GT(resposta.size(), std::string("OK: Erro:").size()) << resposta;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marca));
}

// A label the print service cannot take answers in Portuguese naming the queue and why, once:
// a queue the service does not have, a service that does not answer; the next command is answered.
TEST_F(EtiquetaPrograma, AQueueThatCannotTakeTheLabelIsNamedWithItsReason) {
  WriteFileBytes(monitor / "ETIQUETA.TXT", "^XA^FDteste^FS^XZ");
  struct Caso {
    const char* nome;
    std::string servidor;
    const char* fila;
    std::string resposta;
  };
  const std::vector<Caso> casos = {
      {"a queue the service does not have", (cups.QueueFile("0").parent_path() / "cups.sock").string(), "etiquetas2",
       "OK: Erro:Fila de impressão \"etiquetas2\": a fila não existe no serviço de impressão"},
      {"no service at the address", (monitor / "sem-servico.sock").string(), "etq1",
       "OK: Erro:Fila de impressão \"etq1\": o serviço de impressão não respondeu em " + (monitor / "sem-servico.sock").string() + " (arquivo ou pasta não encontrado)"},
  };
  for (const Caso& c : casos) {
    monitor.SetEnvironment("CUPS_SERVER", c.servidor);
    monitor.Set("Geral", "ImpressoraETQ", c.fila);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(Texto(monitor.Command("ETQ.imprime").Answer), c.resposta) << c.nome;
    EXPECT_EQ(Texto(monitor.Command("ETQ.configura").Answer), "ERRO: Comando inválido (ETQ.configura)") << c.nome;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// Reloading the settings takes a new label queue at once: the next label goes there.
TEST_F(EtiquetaPrograma, ReloadingTheSettingsTakesANewQueue) {
  WriteFileBytes(monitor / "ETIQUETA.TXT", "UM\r\n");
  monitor.Set("Geral", "ImpressoraETQ", "etq1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("ETQ.Imprime").Answer, "OK: OK!\r\n");
  EXPECT_EQ(cups.WaitForQueueFile("etq1", 4), "UM\r\n");
  const fs::path ini = monitor / "Vestrel_DFe.ini";
  WriteFileBytes(ini, std::regex_replace(orvo::testing::ReadFileBytes(ini), std::regex("ImpressoraETQ=etq1"), "ImpressoraETQ=0"));
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  WriteFileBytes(monitor / "ETIQUETA.TXT", "DOIS\r\n");
  EXPECT_EQ(monitor.Command("ETQ.Imprime").Answer, "OK: OK!\r\n");
  EXPECT_EQ(cups.WaitForQueueFile("0", 6), "DOIS\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// Other ETQ methods print nothing and answer "OK!"; without the label file every ETQ command fails
// before anything else, and an answer not taken yet stays ahead of the error.
TEST_F(EtiquetaPrograma, OutrosMetodosESemArquivo) {
  monitor.Set("Geral", "ImpressoraETQ", "etq1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  WriteFileBytes(monitor / "ETIQUETA.TXT", "NADA");
  // A method other than the printing printed nothing: never "OK!".
  EXPECT_EQ(Texto(monitor.Command("ETQ.configura").Answer), "ERRO: Comando inválido (ETQ.configura)");
  fs::remove(monitor / "ETIQUETA.TXT");
  for (const char* comando : {"ETQ.imprime", "ETQ.configura"}) {
    const std::string resposta = Texto(monitor.Command(comando).Answer);
    EXPECT_TRUE(resposta.starts_with("ERRO: Erro de E/S ao abrir ")) << comando << ": " << resposta;
    EXPECT_NE(resposta.find("ETIQUETA.TXT"), std::string::npos) << comando << ": " << resposta;
  }
  // An empty label file is no label: nothing reaches the printer, and the answer says so.
  WriteFileBytes(monitor / "ETIQUETA.TXT", "");
  EXPECT_EQ(Texto(monitor.Command("ETQ.imprime").Answer), "OK: Erro:Arquivo ETIQUETA.TXT vazio: nenhuma etiqueta foi impressa");
  fs::remove(monitor / "ETIQUETA.TXT");
  WriteFileBytes(monitor / "SAINFE.TXT", "OK: anterior\r\n");
  const std::string tomada = ResponderSemTomar(monitor, "ETQ.imprime");
  EXPECT_TRUE(tomada.starts_with("OK: anterior\r\nERRO: Erro de E/S ao abrir ")) << tomada;
  EXPECT_FALSE(fs::exists(cups.QueueFile("etq1")) && fs::file_size(cups.QueueFile("etq1")) > 0) << "nothing printed";
}

}  // namespace
}  // namespace orvo::monitor::teste
