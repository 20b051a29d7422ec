// Many terminals at once through the shipped program: a shop closing its tills together drops
// their command files in the folder at the same moment, and each terminal gets exactly one
// answer, in the order the files arrived.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/monitor_program.h"

namespace {

using orvo::testing::MonitorProgram;

// The terminal's file suffix: "_000" ... "_099", so that names sort as they were written (files
// that arrive within one tick of the file system's clock are taken in the order of their names).
std::string Terminal(int t) {
  char sufixo[16];
  std::snprintf(sufixo, sizeof sufixo, "_%03d", t);
  return sufixo;
}

// A hundred command files all waiting before the first is taken (the program held still with
// SIGSTOP while they are written): each terminal's answer comes once, nothing else is answered,
// and the command log shows them taken in the order they arrived.
TEST(ProgramaTerminais, AHundredQueuedTerminalsAreEachAnsweredOnceInTheirOrder) {
  constexpr int kTerminais = 100;
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  ASSERT_EQ(::kill(monitor.Pid(), SIGSTOP), 0);
  for (int t = 0; t < kTerminais; ++t) monitor.Send("NFE.Ativo(\"" + Terminal(t) + "\")", Terminal(t));
  ASSERT_EQ(::kill(monitor.Pid(), SIGCONT), 0);
  for (int t = 0; t < kTerminais; ++t) EXPECT_EQ(monitor.TakeAnswer(Terminal(t)), "OK: Ativo\r\n") << Terminal(t);
  const std::string log = monitor.Log();
  std::vector<std::string> ordem;
  for (size_t p = log.find(" - NFE.Ativo(\""); p != std::string::npos; p = log.find(" - NFE.Ativo(\"", p + 1))
    ordem.push_back(log.substr(p + 14, 4));
  std::vector<std::string> esperada;
  for (int t = 0; t < kTerminais; ++t) esperada.push_back(Terminal(t));
  EXPECT_EQ(ordem, esperada);
  // No second answer in any terminal's file, none for a terminal that sent nothing.
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
