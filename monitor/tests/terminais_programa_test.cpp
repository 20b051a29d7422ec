// Many terminals at once through the shipped program: a shop closing its tills together drops
// their command files in the folder at the same moment, and each terminal gets exactly one
// answer, in the order the files arrived.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

// The terminals of the "NFE.Ativo" commands in the command log, in the order they were run.
std::vector<std::string> OrdemNoLog(const std::string& log) {
  std::vector<std::string> ordem;
  for (size_t p = log.find(" - NFE.Ativo(\""); p != std::string::npos; p = log.find(" - NFE.Ativo(\"", p + 1))
    ordem.push_back(log.substr(p + 14, 4));
  return ordem;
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
  std::vector<std::string> esperada;
  for (int t = 0; t < kTerminais; ++t) esperada.push_back(Terminal(t));
  EXPECT_EQ(OrdemNoLog(monitor.Log()), esperada);
  // No second answer in any terminal's file, none for a terminal that sent nothing.
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_EQ(monitor.Stop(), "");
}

// A terminal that writes its command straight into its command file and has not closed it yet
// holds up no one: the command files waiting behind it are answered meanwhile, and its own
// command once it closes the file, exactly once.
TEST(ProgramaTerminais, AFileStillBeingWrittenDoesNotHoldUpTheTerminalsBehindIt) {
  constexpr int kTerminais = 10;
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  ASSERT_EQ(::kill(monitor.Pid(), SIGSTOP), 0);
  // The first to arrive, half written.
  const std::string lento = (monitor.Folder() / ("ENTNFE" + Terminal(0) + ".TXT")).string();
  const int escritor = ::open(lento.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(escritor, 0);
  const std::string inicio = "NFE.Ativo(\"" + Terminal(0), fim = "\")";
  ASSERT_EQ(::write(escritor, inicio.data(), inicio.size()), static_cast<ssize_t>(inicio.size()));
  for (int t = 1; t <= kTerminais; ++t) monitor.Send("NFE.Ativo(\"" + Terminal(t) + "\")", Terminal(t));
  ASSERT_EQ(::kill(monitor.Pid(), SIGCONT), 0);
  for (int t = 1; t <= kTerminais; ++t) ASSERT_EQ(monitor.TakeAnswer(Terminal(t)), "OK: Ativo\r\n") << Terminal(t);
  EXPECT_TRUE(std::filesystem::exists(lento));  // not taken while it was being written
  ASSERT_EQ(::write(escritor, fim.data(), fim.size()), static_cast<ssize_t>(fim.size()));
  ASSERT_EQ(::close(escritor), 0);
  EXPECT_EQ(monitor.TakeAnswer(Terminal(0)), "OK: Ativo\r\n");
  std::vector<std::string> esperada;
  for (int t = 1; t <= kTerminais; ++t) esperada.push_back(Terminal(t));
  esperada.push_back(Terminal(0));
  EXPECT_EQ(OrdemNoLog(monitor.Log()), esperada);
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
