// The fixture that runs the monitor program as a point-of-sale program does: it passes the
// shipped program's answers and catches what a point-of-sale program would suffer from (a
// command answered twice, an answer nobody asked for), and stops the program cleanly.
#include <gtest/gtest.h>

#include <string>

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
