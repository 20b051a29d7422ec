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
#include <string_view>
#include <vector>

#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace {

using orvo::testing::MonitorProgram;

// The terminal's file suffix: "_000" ... "_099".
std::string Terminal(int t) {
  char sufixo[16];
  std::snprintf(sufixo, sizeof sufixo, "_%03d", t);
  return sufixo;
}

// The terminals of the "NFE.Ativo" commands in the command log, in the order they were run.
std::vector<std::string> OrdemNoLog(const std::string& log) {
  std::vector<std::string> ordem;
  constexpr std::string_view kComando = " - NFE.Ativo(\"";
  for (size_t p = log.find(kComando); p != std::string::npos; p = log.find(kComando, p + 1)) {
    const size_t inicio = p + kComando.size();
    ordem.push_back(log.substr(inicio, log.find('"', inicio) - inicio));
  }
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

// A hundred command files renamed into place one after the other, well within one step of the
// file system's clock, named so that their names sort otherwise than they arrived ("_q10" before
// "_q2"): they are taken in the order they arrived, each answered once.
TEST(ProgramaTerminais, FilesArrivingWithinOneClockStepAreTakenInTheirArrivalOrder) {
  constexpr int kTerminais = 100;
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  std::vector<std::string> terminais;
  for (int t = 1; t <= kTerminais; ++t) terminais.push_back("_q" + std::to_string(t));
  // Every file written first; then held still, the renames alone, back to back.
  for (const std::string& t : terminais)
    orvo::testing::WriteFileBytes(monitor.Folder() / ("parte" + t), "NFE.Ativo(\"" + t + "\")");
  ASSERT_EQ(::kill(monitor.Pid(), SIGSTOP), 0);
  for (const std::string& t : terminais)
    ASSERT_EQ(::rename((monitor.Folder() / ("parte" + t)).c_str(), (monitor.Folder() / ("ENTNFE" + t + ".TXT")).c_str()), 0);
  ASSERT_EQ(::kill(monitor.Pid(), SIGCONT), 0);
  for (const std::string& t : terminais) EXPECT_EQ(monitor.TakeAnswer(t), "OK: Ativo\r\n") << t;
  EXPECT_EQ(OrdemNoLog(monitor.Log()), terminais);
  EXPECT_EQ(monitor.StrayAnswers(), "");
  EXPECT_EQ(monitor.Stop(), "");
}

// More changes in the folder than the folder watch can queue while the monitor is held still
// (a copy of thousands of files into the program folder): the command files that arrived then,
// whose notifications were lost with the rest, are still each answered once.
TEST(ProgramaTerminais, CommandFilesWhoseNotificationsWereLostAreStillAnswered) {
  int limite = 16384;
  if (std::FILE* f = std::fopen("/proc/sys/fs/inotify/max_queued_events", "r")) {
    if (std::fscanf(f, "%d", &limite) != 1) limite = 16384;
    std::fclose(f);
  }
  if (limite > 200000) GTEST_SKIP() << "the watch's queue holds " << limite << " notifications";
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  ASSERT_EQ(::kill(monitor.Pid(), SIGSTOP), 0);
  // Each new file is two notifications (created, written and closed).
  for (int i = 0; i <= limite / 2; ++i) orvo::testing::WriteFileBytes(monitor.Folder() / ("outro" + std::to_string(i)), "");
  for (int t = 0; t < 3; ++t) monitor.Send("NFE.Ativo(\"" + Terminal(t) + "\")", Terminal(t));
  ASSERT_EQ(::kill(monitor.Pid(), SIGCONT), 0);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(monitor.TakeAnswer(Terminal(t)), "OK: Ativo\r\n") << Terminal(t);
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
