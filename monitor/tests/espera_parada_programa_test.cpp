// The waits of a command that no outside service holds, through the program as a user runs it: a
// stop request (SIGTERM) ends them at once, the command answered with the failure, however long
// the command said to wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

// "LoadFromFile" told to wait ten minutes for a file that never comes, of both families that
// offer it.
TEST(EsperaNaParada, AStopRequestEndsTheWaitForAFile) {
  for (const char* objeto : {"NFE", "MDFE"}) {
    MonitorProgram monitor;
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string falta = (monitor / "nunca.txt").string();
    monitor.Send(std::string(objeto) + ".LoadFromFile(" + Aspas(falta) + ",600)");
    for (int i = 0; i < 18000 && std::filesystem::exists(monitor / "ENTNFE.TXT"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(monitor.Pid(), SIGTERM), 0);
    const int estado = monitor.WaitForExit(std::chrono::seconds(15));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2)) << objeto;
    EXPECT_TRUE(estado >= 0 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << objeto << estado << monitor.Output();
    if (estado < 0) monitor.Kill();
    EXPECT_EQ(Texto(monitor.TakeAnswer("", std::chrono::seconds(1))),
              "ERRO: Espera pelo arquivo " + falta + " interrompida: o monitor está sendo encerrado")
        << objeto;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
