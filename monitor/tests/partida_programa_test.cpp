// The real monitor program's start in a program folder another account or a mistake has
// tampered with: a pipe under the name of a file it reads at start is refused (never waited
// on), a settings file of another account is refused, and a stop request ends the start
// wherever it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/rtl/utf8_text.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A pipe under a file's name: the start refuses the settings files with the file's name and
// reason; the access code's file is replaced by a new one and the command and log files are
// passed over, so the monitor starts and answers.
TEST(PartidaDoPrograma, APipeUnderAFileNameNeverHoldsTheStart) {
  struct {
    const char* nome;
    bool recusado;
  } casos[] = {{"Vestrel_DFe.ini", true}, {"OrvoNFeMonitor.ini", true}, {"Console_Segredo.txt", false},
               {"ENTNFE.TXT", false}, {"OrvoNFeMonitor.lock", false}};
  for (const auto& c : casos) {
    orvo::testing::MonitorProgram monitor;
    // The settings under the older name the monitor also reads, so the pipe may take the name.
    monitor.SetSettingsFile("Pelmora.ini");
    ASSERT_EQ(mkfifo((monitor / c.nome).c_str(), 0600), 0) << c.nome;
    if (c.recusado) {
      ASSERT_TRUE(monitor.Launch()) << c.nome;
      const int status = monitor.WaitForExit();
      ASSERT_NE(status, -1) << c.nome << ": the start was held up\n" << monitor.Output();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.nome << ": " << status;
      EXPECT_NE(monitor.Output().find("Arquivo recusado: " + (monitor / c.nome).string() + " (não é um arquivo comum)"),
                std::string::npos)
          << monitor.Output();
    } else {
      ASSERT_TRUE(monitor.Start()) << c.nome << ": " << monitor.Output();
      std::string nome = c.nome;
      if (nome != "ENTNFE.TXT") {
        EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n") << c.nome;
      }
      if (nome == "Console_Segredo.txt") {
        EXPECT_TRUE(fs::is_regular_file(monitor / c.nome));
      }
    }
  }
}

// A settings file another account owns does not choose the monitor's settings.
TEST(PartidaDoPrograma, SettingsOfAnotherAccountAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another account is made by root; not root here";
  orvo::testing::MonitorProgram monitor;
  orvo::testing::WriteFileBytes(monitor / "OrvoNFeMonitor.ini", "[OrvoNFeMonitor]\r\nUma_Instancia=1\r\n");
  ASSERT_EQ(chown((monitor / "OrvoNFeMonitor.ini").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(monitor.Launch());
  const int status = monitor.WaitForExit();
  ASSERT_NE(status, -1) << monitor.Output();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(monitor.Output().find("Arquivo recusado: " + (monitor / "OrvoNFeMonitor.ini").string() +
                                  " (pertence a outro usuário)"),
            std::string::npos)
      << monitor.Output();
}

// A stop request at any moment of the start ends the program, at once or once the start hands
// over to the event loop.
TEST(PartidaDoPrograma, AStopRequestEndsTheStartWhereverItIs) {
  for (const auto atraso : {0ms, 5ms, 30ms, 100ms, 300ms}) {
    orvo::testing::MonitorProgram monitor;
    ASSERT_TRUE(monitor.Launch());
    std::this_thread::sleep_for(atraso);
    ASSERT_EQ(kill(monitor.Pid(), SIGTERM), 0);
    const int status = monitor.WaitForExit();
    EXPECT_NE(status, -1) << atraso.count() << " ms: the stop request was not heard\n" << monitor.Output();
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << atraso.count() << " ms: " << status << "\n" << monitor.Output();
  }
}

// The system ends a read lease on a file someone opens for writing by sending its holder SIGIO;
// the monitor holds one for a moment whenever it looks whether a command file is still being
// written, and goes on answering when that signal comes.
TEST(PartidaDoPrograma, TheSignalOfAnEndedLeaseDoesNotEndTheMonitor) {
  orvo::testing::MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  ASSERT_EQ(kill(monitor.Pid(), SIGIO), 0);
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace

namespace {

// The names of the program's threads ("/proc/<pid>/task/<tid>/comm"); a thread that ended
// between the listing and the reading of its name is not counted.
std::vector<std::string> NomesDasThreads(pid_t pid) {
  std::vector<std::string> nomes;
  for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream comm(t.path() / "comm");
    std::string nome;
    if (comm && std::getline(comm, nome)) nomes.push_back(orvo::rtl::Trim(nome));
  }
  return nomes;
}

bool ThreadDoConsole(const std::string& nome) { return nome.starts_with("web-"); }

// Threads of an idle monitor just started with its console listening: the main loop (which
// other threads' calls wake through its own descriptor) and the writer of the console's lines,
// asleep while none waits. The TCP command server listens only once it is switched on, and the
// console's server starts with its first client (and runs on after it), so an idle monitor in
// file mode whose page nobody opens runs neither's threads.
TEST(PartidaDoPrograma, AnIdleMonitorRunsNoConsoleThreadsUntilThePageIsOpened) {
  orvo::testing::MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  std::smatch m;
  const std::string saida = monitor.Output();
  ASSERT_TRUE(std::regex_search(saida, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/ "))) << saida;
  // "Aguardando comandos" is written by the first tick, and the start's guard thread ends right
  // after that tick: the count is taken once the start is over (a thread that stays would still
  // be counted when the wait runs out).
  std::vector<std::string> ociosas = NomesDasThreads(monitor.Pid());
  for (const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       ociosas.size() > 2u && std::chrono::steady_clock::now() < limite;
       ociosas = NomesDasThreads(monitor.Pid()))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string lista;
  for (const std::string& n : ociosas) lista += " " + n;
  EXPECT_EQ(ociosas.size(), 2u) << lista;
  EXPECT_EQ(std::count(ociosas.begin(), ociosas.end(), "saida-console"), 1) << lista;
  EXPECT_EQ(std::count_if(ociosas.begin(), ociosas.end(), ThreadDoConsole), 0) << lista;

  httplib::Client cliente("127.0.0.1", std::stoi(m[1].str()));
  const auto pagina = cliente.Get("/");
  ASSERT_TRUE(pagina) << "the console did not answer its first client";
  // The sign-in page, which asks for the access code.
  EXPECT_EQ(pagina->status, 401);
  EXPECT_NE(pagina->body.find("name=\"segredo\""), std::string::npos) << pagina->body;
  const std::vector<std::string> servindo = NomesDasThreads(monitor.Pid());
  EXPECT_EQ(std::count(servindo.begin(), servindo.end(), "web-leitura"), 1);
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
}

// A console nobody reads (the monitor's output a pipe whose reader never reads, as a program
// that started the monitor and hung leaves it) never holds the monitor up: commands are answered
// once the pipe is full, and a stop request ends the monitor at once.
TEST(PartidaDoPrograma, AConsoleNobodyReadsNeverHoldsTheMonitor) {
  orvo::testing::MonitorProgram monitor;
  monitor.WriteSettings();
  const fs::path cano = monitor.RecordFolder().parent_path() / "console.fifo";
  ASSERT_EQ(mkfifo(cano.c_str(), 0600), 0);
  // The reader is open (so the monitor's open does not wait) and never reads; its pipe holds
  // one page.
  const int leitor = open(cano.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(leitor, 0);
  const pid_t pid = orvo::testing::StartChild({orvo::testing::MonitorProgramPath()}, monitor.Folder(), cano, {});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(fcntl(leitor, F_SETPIPE_SZ, 4096), 4096);
  // The start is read up to "Aguardando comandos" (a command already waiting at the start is
  // one a crash left); from then on nobody reads.
  std::string inicio;
  for (const auto limite = std::chrono::steady_clock::now() + 60s;
       inicio.find("Aguardando comandos") == std::string::npos && std::chrono::steady_clock::now() < limite;) {
    char buf[512];
    const ssize_t n = read(leitor, buf, sizeof buf);
    if (n > 0)
      inicio.append(buf, static_cast<size_t>(n));
    else
      std::this_thread::sleep_for(10ms);
  }
  ASSERT_NE(inicio.find("Aguardando comandos"), std::string::npos) << inicio;
  auto pendentes = [&] {
    int n = 0;
    return ioctl(leitor, FIONREAD, &n) == 0 ? n : -1;
  };
  // Commands until the pipe is full, then a hundred more (a few lines more than it holds).
  int depois_de_cheio = 0;
  for (int i = 0; i < 2000 && depois_de_cheio < 100; ++i) {
    monitor.Send("NFE.Ativo");
    const std::string resposta = monitor.TakeAnswer("", 60s);
    ASSERT_EQ(resposta, "OK: Ativo\r\n") << "command " << i << ", the pipe holding " << pendentes() << " bytes";
    if (pendentes() > 4096 - 256) ++depois_de_cheio;  // no room left for a line
  }
  EXPECT_EQ(depois_de_cheio, 100) << "the pipe never filled: " << pendentes() << " bytes";
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  pid_t fim = 0;
  for (const auto limite = std::chrono::steady_clock::now() + orvo::testing::MonitorProgram::kExitBackstop;
       (fim = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limite;)
    std::this_thread::sleep_for(10ms);
  if (fim != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(leitor);
  ASSERT_EQ(fim, pid) << "the stop request was not heard while the console was full (no end within "
                      << orvo::testing::MonitorProgram::kExitBackstop.count() << " s)";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
