// The fixture that runs the monitor program as a point-of-sale program does: it passes the
// shipped program's answers and catches what a point-of-sale program would suffer from (a
// command answered twice, an answer nobody asked for), and stops the program cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/monitor_program.h"

namespace {

using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::MonitorProgramPath;
using orvo::testing::WriteFileBytes;

TEST(ProgramaMonitor, ShippedProgramAnswersEachCommandOnceAndStopsCleanly) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  for (const char* terminal : {"", "_7"}) {
    const CommandExchange r = monitor.Run("NFE.Ativo", terminal);
    EXPECT_EQ(r.Answer, "OK: Ativo\r\n") << terminal;
    EXPECT_EQ(r.Problem, "") << terminal;
    EXPECT_NE(r.Log.find(" - NFE.Ativo\r\nOK: Ativo\r\n"), std::string::npos) << r.Log;
  }
  EXPECT_EQ(monitor.Stop(), "");
  EXPECT_FALSE(monitor.Running());
}

// A file the test program holds open for writing when it starts the monitor (a terminal thread
// writing its next command) is not open in the monitor: the monitor, which waits for a command
// file's writer to finish, would otherwise wait on itself.
TEST(ProgramaMonitor, TheMonitorStartsWithNoFileOfTheTestProgramOpen) {
  MonitorProgram monitor;
  const std::string parte = (monitor / "ENTNFE.TXT.parte").string();
  const int escrevendo = ::open(parte.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);  // inherited by a plain fork
  ASSERT_GE(escrevendo, 0);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  std::vector<std::string> abertos;
  for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(monitor.Pid()) + "/fd")) {
    std::error_code ec;
    abertos.push_back(std::filesystem::read_symlink(e.path(), ec).string());
  }
  ASSERT_EQ(::write(escrevendo, "NFE.Ativo", 9), 9);
  ::close(escrevendo);
  EXPECT_EQ(std::count(abertos.begin(), abertos.end(), parte), 0);
  std::filesystem::rename(parte, monitor / "ENTNFE.TXT");
  EXPECT_EQ(monitor.TakeAnswer("", std::chrono::seconds(10)), "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// A test build of the program whose command "NFE.TesteRespostaDupla(ms)" answers once and
// again after `ms` milliseconds: back to back (both answers in one file) and after the
// point-of-sale program took the first, the fixture reports the command answered twice.
TEST(ProgramaMonitor, FixtureCatchesACommandAnsweredTwice) {
  const std::string programa = MonitorProgramPath("orvo_monitor_resposta_dupla");
  ASSERT_FALSE(programa.empty()) << "no orvo_monitor_resposta_dupla beside the test program";
  MonitorProgram monitor(programa);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  for (const char* espera : {"0", "600"}) {
    const CommandExchange r = monitor.Run(std::string("NFE.TesteRespostaDupla(") + espera + ")");
    EXPECT_NE(r.Problem.find("2 answers logged for one command"), std::string::npos) << espera << ": " << r.Problem;
    if (std::string(espera) != "0") {
      EXPECT_NE(r.Problem.find("answered twice: a second answer \"OK: segunda resposta\r\n\" came after \"OK: "
                               "primeira resposta\r\n\" was taken"),
                std::string::npos)
          << r.Problem;
    }
  }
  // The other commands of that build are answered once, as in the shipped program.
  EXPECT_EQ(monitor.Run("NFE.Ativo").Problem, "");
  EXPECT_EQ(monitor.Stop(), "");
}

// An answer file no command asked for (here: of this terminal, then of another one) is
// reported before the next command, the stop's included.
TEST(ProgramaMonitor, FixtureCatchesAStrayAnswer) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  WriteFileBytes(monitor / "SAINFE.TXT", "OK: de outro\r\n");
  const CommandExchange r = monitor.Run("NFE.Ativo");
  EXPECT_EQ(r.Answer, "OK: Ativo\r\n");
  EXPECT_EQ(r.Problem, "stray answer before the command: SAINFE.TXT: \"OK: de outro\r\n\" ; ");
  WriteFileBytes(monitor / "SAINFE_3.TXT", "OK: de outro\r\n");
  EXPECT_NE(monitor.Stop().find("stray answer before the command: SAINFE_3.TXT: \"OK: de outro\r\n\""), std::string::npos);
}

}  // namespace
