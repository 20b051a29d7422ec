// The real monitor program killed with SIGKILL at chosen steps of a command (through the
// fault-injection variable ORVO_MONITOR_FALHAR_EM) and at random moments, then started
// again: every command is answered exactly once, with its real answer when it had one, and
// nothing temporary is left behind. The program to run is named by ORVO_MONITOR_PROGRAM, or is
// the monitor built beside this test program (tests/support/monitor_program.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using namespace std::chrono_literals;

// The monitor run in its program folder (tests/support/monitor_program.h), each start
// killing itself at the step named, if any.
class PastaDoMonitor : public ::testing::Test {
 protected:
  // Starts the monitor; with `passo`, it kills itself at that step.
  void Iniciar(const char* passo = nullptr) {
    monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", passo != nullptr ? passo : "");
    ASSERT_TRUE(monitor.Launch());
  }
  // Whether the monitor said it waits for commands within 10 s (false when it died first).
  bool Pronto() { return monitor.WaitUntilReady(); }
  // Waits up to 10 s for the monitor to end; whether SIGKILL ended it.
  bool MorreuPorSigkill() {
    const int status = monitor.WaitForExit();
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  void Parar() { monitor.Terminate(); }
  void Enviar(const std::string& arquivo, const std::string& texto) {
    monitor.Send(texto, arquivo.substr(6, arquivo.size() - 10));
  }
  bool Esperar(const std::string& nome) {
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(monitor / nome)) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The answer of the terminal, taken at once; "(sem resposta)" when there is none.
  std::string Tomar(const std::string& nome) { return monitor.TakeAnswer(nome.substr(6, nome.size() - 10), 0ms); }
  std::string Ler(const std::string& nome) {
    try {
      return ReadFileBytes(monitor / nome);
    } catch (const std::exception&) {
      return "";
    }
  }
  // The program folder's names but the schema folder the settings name.
  std::vector<std::string> Arquivos() {
    std::vector<std::string> nomes = monitor.Files();
    std::erase(nomes, "schemas");
    // The console's access code is the install's own file, made at the first start.
    std::erase(nomes, "Console_Segredo.txt");
    return nomes;
  }
  // Removes what the last case left but the settings and the database.
  void Limpar() {
    for (const auto& nome : Arquivos())
      if (nome != "Vestrel_DFe.ini" && nome != "DB") fs::remove(monitor / nome);
  }
  static size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
    size_t n = 0;
    for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
    return n;
  }

  orvo::testing::MonitorProgram monitor;
};

// Killed at each step of one command, started again: the answer the caller finds.
TEST_F(PastaDoMonitor, KilledAtEachStepOfACommandTheCallerGetsOneAnswer) {
  struct Caso {
    const char* passo;
    const char* resposta;  // what the caller finds after the restart
  } casos[] = {
      {"comando_tomado", "Erro: Timeout\r\n"},
      {"resposta_gravada", "Erro: Timeout\r\n"},
      // From the marker on, the command counts as answered: its real answer, never a Timeout.
      {"resposta_confirmada", "OK: Ativo\r\n"},
      {"resposta_entregue", "OK: Ativo\r\n"},
  };
  for (const char* terminal : {"", "_1"}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.passo) + " terminal '" + terminal + "'");
      Limpar();
      const std::string comando = std::string("ENTNFE") + terminal + ".TXT";
      const std::string resposta = std::string("SAINFE") + terminal + ".TXT";
      Iniciar(c.passo);
      ASSERT_TRUE(Pronto());
      Enviar(comando, "NFE.Ativo");
      ASSERT_TRUE(MorreuPorSigkill());
      Iniciar();
      ASSERT_TRUE(Pronto());
      ASSERT_TRUE(Esperar(resposta));
      Parar();
      EXPECT_EQ(Tomar(resposta), c.resposta);
      const std::string log = Ler("LOG.TXT");
      EXPECT_EQ(Ocorrencias(log, " - NFE.Ativo\r\n" + std::string(c.resposta)), 1u) << log;
      EXPECT_EQ(Arquivos(), (std::vector<std::string>{"DB", "LOG.TXT", "Vestrel_DFe.ini"}));
    }
  }
}

// A command file found at start-up is answered "Erro: Timeout" without being run; a kill
// while that answer is made still leaves exactly that one answer.
TEST_F(PastaDoMonitor, LeftoverCommandKilledWhileAnsweredAtStartUpIsAnsweredOnce) {
  for (const char* passo : {"pendente_tomado", "resposta_gravada", "resposta_confirmada", "resposta_entregue"}) {
    SCOPED_TRACE(passo);
    Limpar();
    Enviar("ENTNFE.TXT", "NFE.CriarEnviarNFe(\"[infNFe]\")");
    Iniciar(passo);
    ASSERT_TRUE(MorreuPorSigkill());
    Iniciar();
    ASSERT_TRUE(Pronto());
    ASSERT_TRUE(Esperar("SAINFE.TXT"));
    Parar();
    EXPECT_EQ(Tomar("SAINFE.TXT"), "Erro: Timeout\r\n");
    EXPECT_EQ(Ocorrencias(Ler("LOG.TXT"), " - NFE.CriarEnviarNFe(\"[infNFe]\")\r\nErro: Timeout\r\n"), 1u)
        << Ler("LOG.TXT");
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"DB", "LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// Killed once the answer was in place but before the held file went; the caller took the
// answer and sent its next command while the monitor was down. The next command's answer
// is alone in the answer file: no Timeout of the first command comes ahead of it.
TEST_F(PastaDoMonitor, AnswerTakenBeforeTheRestartIsNotFollowedByATimeout) {
  struct Caso {
    const char* terminal;
    const char* segunda;  // answer of the second command
  } casos[] = {
      // A command file of the default name present at start-up is answered Timeout, unrun.
      {"", "Erro: Timeout\r\n"},
      {"_1", "OK: 0.9.03.2\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.terminal);
    Limpar();
    const std::string comando = std::string("ENTNFE") + c.terminal + ".TXT";
    const std::string resposta = std::string("SAINFE") + c.terminal + ".TXT";
    Iniciar("resposta_entregue");
    ASSERT_TRUE(Pronto());
    Enviar(comando, "NFE.Ativo");
    ASSERT_TRUE(MorreuPorSigkill());
    EXPECT_EQ(Tomar(resposta), "OK: Ativo\r\n");
    Enviar(comando, "NFE.Versao");
    Iniciar();
    ASSERT_TRUE(Pronto());
    ASSERT_TRUE(Esperar(resposta));
    Parar();
    EXPECT_EQ(Tomar(resposta), c.segunda);
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"DB", "LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// Killed while a new answer is joined behind one the caller has not taken: both answers,
// in order, once each.
TEST_F(PastaDoMonitor, UnreadAnswerSurvivesAKillWhileTheNextIsJoinedBehindIt) {
  for (const char* passo : {"resposta_anterior_retirada", "respostas_juntadas"}) {
    SCOPED_TRACE(passo);
    Limpar();
    Iniciar(passo);
    ASSERT_TRUE(Pronto());
    Enviar("ENTNFE_1.TXT", "NFE.Ativo");
    ASSERT_TRUE(Esperar("SAINFE_1.TXT"));
    for (int i = 0; i < 500 && fs::exists(monitor / "ENTNFE_1.TXT.respondido"); ++i) std::this_thread::sleep_for(10ms);
    Enviar("ENTNFE_1.TXT", "NFE.Versao");
    ASSERT_TRUE(MorreuPorSigkill());
    Iniciar();
    ASSERT_TRUE(Pronto());
    Parar();
    EXPECT_EQ(Tomar("SAINFE_1.TXT"), "OK: Ativo\r\nOK: 0.9.03.2\r\n");
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"DB", "LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// Killed while running a command; the caller, tired of waiting, wrote its next command.
// Both are answered "Erro: Timeout" and logged, the held one first.
TEST_F(PastaDoMonitor, HeldCommandAndNewCommandFileAtStartUpAreBothAnswered) {
  Iniciar("comando_tomado");
  ASSERT_TRUE(Pronto());
  Enviar("ENTNFE.TXT", "NFE.Ativo");
  ASSERT_TRUE(MorreuPorSigkill());
  ASSERT_TRUE(fs::exists(monitor / "ENTNFE.TXT.processando"));
  Enviar("ENTNFE.TXT", "NFE.Versao");
  Iniciar();
  ASSERT_TRUE(Pronto());
  Parar();
  EXPECT_EQ(Tomar("SAINFE.TXT"), "Erro: Timeout\r\nErro: Timeout\r\n");
  const std::string log = Ler("LOG.TXT");
  const size_t primeiro = log.find(" - NFE.Ativo\r\nErro: Timeout\r\n");
  const size_t segundo = log.find(" - NFE.Versao\r\nErro: Timeout\r\n");
  EXPECT_NE(primeiro, std::string::npos) << log;
  EXPECT_NE(segundo, std::string::npos) << log;
  EXPECT_LT(primeiro, segundo) << log;
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"DB", "LOG.TXT", "Vestrel_DFe.ini"}));
}

// An answer not taken when the monitor was killed waits for its caller after the restart, in
// the default terminal's file as in the others', and a new answer joins behind it.
TEST_F(PastaDoMonitor, UntakenAnswerSurvivesAKillAndARestartOnEveryTerminal) {
  for (const char* terminal : {"", "_4"}) {
    SCOPED_TRACE(std::string("terminal '") + terminal + "'");
    const std::string comando = std::string("ENTNFE") + terminal + ".TXT";
    const std::string resposta = std::string("SAINFE") + terminal + ".TXT";
    Iniciar();
    ASSERT_TRUE(Pronto());
    Enviar(comando, "NFE.Ativo");
    ASSERT_TRUE(Esperar(resposta));
    for (int i = 0; i < 500 && fs::exists(monitor / (comando + ".respondido")); ++i) std::this_thread::sleep_for(10ms);
    monitor.Kill();
    Iniciar();
    ASSERT_TRUE(Pronto());
    EXPECT_EQ(Ler(resposta), "OK: Ativo\r\n");
    Enviar(comando, "NFE.Versao");
    for (int i = 0; i < 500 && Ler(resposta) == "OK: Ativo\r\n"; ++i) std::this_thread::sleep_for(10ms);
    Parar();
    EXPECT_EQ(Tomar(resposta), "OK: Ativo\r\nOK: 0.9.03.2\r\n");
  }
}

// Temporary answer files older versions left behind after a crash, and the copy a
// configuration save was writing (passwords in it), are removed at start-up.
TEST_F(PastaDoMonitor, OrphanedTemporaryAnswerFilesAreRemovedAtStartUp) {
  for (const char* orfao : {"SAINFE.tmp.tmp4242-0", "SAINFE_3.tmp.tmp17-5", "sainfe_2.tmp.tmp9-1", "Vestrel_DFe.ini.tmp4242-3"})
    WriteFileBytes(monitor / orfao, "OK: meio\r\n");
  Iniciar();
  ASSERT_TRUE(Pronto());
  Parar();
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"DB", "Vestrel_DFe.ini"}));
}

// Three terminals send commands one after another while the monitor is killed at random
// moments (30 kills over about 20 s) and started again at once. Every command gets exactly
// one answer, its real one or "Erro: Timeout", and appears in the command log.
TEST_F(PastaDoMonitor, RandomKillsNeverLoseNorDoubleAnAnswer) {
  constexpr int kTerminais = 3, kMortes = 30;
  std::atomic<bool> fim{false};
  std::mutex m;
  std::vector<std::string> falhas;
  std::map<int, std::vector<int>> enviados;
  std::atomic<int> respondidos_ok{0}, respondidos_timeout{0};

  Iniciar();
  ASSERT_TRUE(Pronto());
  auto terminal = [&](int t) {
    const std::string comando = "ENTNFE_" + std::to_string(t) + ".TXT";
    const std::string resposta = "SAINFE_" + std::to_string(t) + ".TXT";
    for (int id = t * 100000; !fim; ++id) {
      Enviar(comando, "NFE.Ativo(" + std::to_string(id) + ")");
      {
        std::lock_guard<std::mutex> l(m);
        enviados[t].push_back(id);
      }
      std::string r = "(sem resposta)";
      for (int i = 0; i < 1500; ++i) {  // up to 15 s: the monitor may be restarting
        r = Tomar(resposta);
        if (r != "(sem resposta)") break;
        std::this_thread::sleep_for(10ms);
      }
      if (r == "OK: Ativo\r\n") {
        ++respondidos_ok;
      } else if (r == "Erro: Timeout\r\n") {
        ++respondidos_timeout;
      } else {
        std::lock_guard<std::mutex> l(m);
        falhas.push_back("terminal " + std::to_string(t) + " command " + std::to_string(id) + ": " + r);
        fim = true;
      }
    }
  };
  std::vector<std::thread> terminais;
  for (int t = 1; t <= kTerminais; ++t) terminais.emplace_back(terminal, t);

  std::mt19937 aleatorio(std::random_device{}());
  std::uniform_int_distribution<int> espera_ms(100, 1200);
  for (int morte = 0; morte < kMortes && !fim; ++morte) {
    std::this_thread::sleep_for(std::chrono::milliseconds(espera_ms(aleatorio)));
    monitor.Kill();
    Iniciar();
  }
  std::this_thread::sleep_for(500ms);
  fim = true;
  for (auto& t : terminais) t.join();
  ASSERT_TRUE(Pronto());
  Parar();

  EXPECT_TRUE(falhas.empty()) << falhas.front();
  EXPECT_GT(respondidos_ok.load(), 0);
  const std::string log = Ler("LOG.TXT");
  for (const auto& [t, ids] : enviados)
    for (int id : ids)
      EXPECT_NE(log.find(" - NFE.Ativo(" + std::to_string(id) + ")\r\n"), std::string::npos) << "command " << id;
  for (const auto& nome : Arquivos())
    EXPECT_TRUE(nome == "DB" || nome == "LOG.TXT" || nome == "Vestrel_DFe.ini") << "left over: " << nome;
  std::cout << "answers: " << respondidos_ok << " real, " << respondidos_timeout << " Timeout, " << kMortes
            << " kills\n";
}

}  // namespace
