#include "monitor/core/event_loop.h"

#include "platform/rtl/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvo::monitor {
namespace {

TEST(TEventLoop, RunsPostedWorkAndTimersOnItsOwnThreadOneAtATime) {
  TEventLoop loop;
  std::vector<std::string> feito;
  const std::thread::id dono = std::this_thread::get_id();
  int ticks = 0;
  TEventLoop::TimerId timer = 0;
  timer = loop.AddTimer([&] {
    EXPECT_EQ(std::this_thread::get_id(), dono);
    feito.push_back("tick");
    if (++ticks < 3) loop.ArmTimer(timer, std::chrono::milliseconds(1));  // re-armed after each tick
    else loop.Post([&] { feito.push_back("fim"); loop.Terminate(); });
  });
  std::thread outra([&] {
    loop.Post([&] {
      EXPECT_EQ(std::this_thread::get_id(), dono);
      feito.push_back("posto");
      loop.ArmTimer(timer, std::chrono::milliseconds(1));
    });
  });
  loop.Run();
  outra.join();
  EXPECT_EQ(feito, (std::vector<std::string>{"posto", "tick", "tick", "tick", "fim"}));
  EXPECT_FALSE(loop.TimerArmed(timer));
}

TEST(TEventLoop, AnExceptionGoesToItsHandlerAndTheLoopGoesOn) {
  TEventLoop loop;
  std::string relatado;
  loop.OnException = [&](const std::exception& e) { relatado = e.what(); };
  loop.Post([] { throw std::runtime_error("Falha no evento"); });
  loop.Post([&] { loop.Terminate(); });
  loop.Run();
  EXPECT_EQ(relatado, "Falha no evento");
}

TEST(TEventLoop, TerminateBeforeRunReturnsAtOnce) {
  TEventLoop loop;
  bool rodou = false;
  loop.Post([&] { rodou = true; });
  loop.Terminate();
  loop.Run();
  EXPECT_FALSE(rodou);
}

}  // namespace
}  // namespace orvo::monitor

namespace orvo::monitor {
namespace {

TEST(TEventLoop, RunsTheCallsOtherThreadsMakeOnTheMainThread) {
  TEventLoop loop;
  std::thread::id onde;
  std::thread outra([&] {
    orvo::rtl::RunOnMainThread([&] { onde = std::this_thread::get_id(); });
    loop.Terminate();
  });
  loop.Run();
  outra.join();
  EXPECT_EQ(onde, std::this_thread::get_id());
}

// A call made before the loop runs (its first pass runs what is due at once and makes the bridge
// afterwards) is run on the main thread all the same, and the timers due at the start run too.
TEST(TEventLoop, ACallMadeBeforeTheLoopRunsIsRunOnTheMainThread) {
  TEventLoop loop;
  std::vector<std::string> ordem;
  // Both run on the main thread; the second of them ends the loop (a Terminate from the other
  // thread could come between the call and the timer of one pass, and the timer rightly not run).
  const auto feito = [&](const char* o) {
    ordem.push_back(o);
    if (ordem.size() == 2) loop.Terminate();
  };
  const TEventLoop::TimerId partida = loop.AddTimer([&] { feito("partida"); });
  loop.ArmTimer(partida, std::chrono::milliseconds(0));
  std::thread outra([&] {
    orvo::rtl::RunOnMainThread([&] {
      EXPECT_TRUE(orvo::rtl::IsMainThread());
      feito("chamada");
    });
  });
  // (the other thread's call waiting before the loop runs)
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  loop.Run();
  outra.join();
  std::sort(ordem.begin(), ordem.end());
  EXPECT_EQ(ordem, (std::vector<std::string>{"chamada", "partida"}));
}

// A loop that ended leaves nothing of itself to wake: a call posted while no loop runs waits
// for the next one (run here by the next loop, and by a pass of the main thread's own).
TEST(TEventLoop, ACallMadeAfterALoopEndedWaitsForTheNextOne) {
  {
    TEventLoop primeiro;
    primeiro.Terminate();
    primeiro.Run();
  }
  std::atomic<int> feitas{0};
  std::thread outra([&] { orvo::rtl::RunOnMainThread([&] { ++feitas; }); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(feitas.load(), 0);
  {
    TEventLoop segundo;
    std::thread fim([&] {
      while (feitas.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      segundo.Terminate();
    });
    segundo.Run();
    fim.join();
  }
  outra.join();
  EXPECT_EQ(feitas.load(), 1);
}

}  // namespace
}  // namespace orvo::monitor
