// The real monitor program's start in a program folder another account or a mistake has
// tampered with: a pipe under the name of a file it reads at start is refused (never waited
// on), a settings file of another account is refused, and a stop request ends the start
// wherever it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/monitor_program.h"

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
      const int status = monitor.WaitForExit(20s);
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
  const int status = monitor.WaitForExit(20s);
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
    const int status = monitor.WaitForExit(20s);
    EXPECT_NE(status, -1) << atraso.count() << " ms: the stop request was not heard\n" << monitor.Output();
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << atraso.count() << " ms: " << status << "\n" << monitor.Output();
  }
}

}  // namespace

namespace {

// Threads of an idle monitor just started with its console listening: the console's workers
// start with the first request, so an idle monitor runs only its own few threads.
TEST(PartidaDoPrograma, AnIdleMonitorRunsNoConsoleWorkers) {
  orvo::testing::MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  ASSERT_NE(monitor.Output().find("Console: http://127.0.0.1:"), std::string::npos) << monitor.Output();
  int threads = 0;
  for ([[maybe_unused]] const auto& t : fs::directory_iterator("/proc/" + std::to_string(monitor.Pid()) + "/task")) ++threads;
  EXPECT_LE(threads, 4) << monitor.Output();
}

}  // namespace
