// A device action off the main loop: the loop keeps running timers and posted work while the
// action waits on another thread, the action's messages reach the loop thread, a second action
// is refused while one runs, and the action's failure reaches its caller.
#include "monitor/core/espera_dispositivo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "monitor/core/event_loop.h"

namespace orvo::monitor {
namespace {

TEST(TEsperaDeDispositivo, TheLoopKeepsServingWhileTheDeviceWorks) {
  TEventLoop loop;
  TEsperaDeDispositivo espera;
  const std::thread::id laco = std::this_thread::get_id();
  std::vector<std::string> feito;
  std::atomic<bool> dispositivo_liberado{false}, segunda_tratada{false};
  // The command timer ticks while the device waits; the device is let go only after it did.
  const TEventLoop::TimerId timer = loop.AddTimer([&] {
    EXPECT_EQ(std::this_thread::get_id(), laco);
    feito.push_back("tick");
    dispositivo_liberado = true;
  });
  loop.Post([&] {
    loop.ArmTimer(timer, std::chrono::milliseconds(1));
    espera.Executar(loop, [&] {
      EXPECT_NE(std::this_thread::get_id(), laco);
      espera.NoLaco([&] {
        EXPECT_EQ(std::this_thread::get_id(), laco);
        feito.push_back("mensagem");
      });
      while (!dispositivo_liberado) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // A second device action while this one runs is refused.
      loop.Post([&] {
        try {
          espera.Executar(loop, [] {});
          feito.push_back("segunda aceita");
        } catch (const std::exception& e) {
          feito.push_back(e.what());
        }
        segunda_tratada = true;
      });
      while (!segunda_tratada) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      throw std::runtime_error("Impressora desligada");
    });
  });
  loop.OnException = [&](const std::exception& e) {
    feito.push_back(std::string("falha: ") + e.what());
    loop.Terminate();
  };
  loop.Run();
  ASSERT_EQ(feito.size(), 4u) << ::testing::PrintToString(feito);
  EXPECT_EQ(feito[3], "falha: Impressora desligada");
  EXPECT_NE(std::find(feito.begin(), feito.end(), "tick"), feito.end());
  EXPECT_NE(std::find(feito.begin(), feito.end(), "mensagem"), feito.end());
  EXPECT_NE(std::find(feito.begin(), feito.end(), kMsgDispositivoOcupado), feito.end());
  EXPECT_FALSE(espera.Ocupado());
}

// A device call that does not hear the stop (here a read on a pipe nobody writes to) is waited for
// the grace time once the monitor is ending, then left behind: the action fails as interrupted and
// the program knows a work is still inside its call (run apart: the stop is the whole process's).
TEST(TEsperaDeDispositivoDeathTest, AWorkThatIgnoresTheStopIsLeftBehindAfterTheGraceTime) {
  EXPECT_EXIT(
      {
        int tubo[2];
        if (pipe(tubo) != 0) std::_Exit(2);
        TEventLoop loop;
        TEsperaDeDispositivo espera;
        std::string falha;
        std::chrono::steady_clock::duration tempo{};
        loop.Post([&] {
          std::thread parar([&loop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            loop.Terminate();
          });
          const auto inicio = std::chrono::steady_clock::now();
          try {
            espera.Executar(loop, [&] {
              char c;
              (void)!read(tubo[0], &c, 1);
            });
          } catch (const std::exception& e) {
            falha = e.what();
          }
          tempo = std::chrono::steady_clock::now() - inicio;
          parar.join();
        });
        loop.Run();
        if (falha != kMsgDispositivoInterrompido) std::_Exit(3);
        if (!TrabalhoPreso() || espera.Ocupado()) std::_Exit(4);
        if (tempo < kTempoDeGracaNaParada || tempo > kTempoDeGracaNaParada + std::chrono::seconds(3)) std::_Exit(5);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvo::monitor
