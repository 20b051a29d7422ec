#include "platform/rtl/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace orvo::rtl;

TEST(RunOnMainThread, CallsFromOtherThreadsRunWhenTheMainThreadPumps) {
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) RunOnMainThread([&, i] { order.push_back(i); });
  });
  while (order.size() < 3) {
    WaitForMainThreadCalls(std::chrono::milliseconds(5));
    ProcessMainThreadCalls();
  }
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(IsMainThread());
}

TEST(RunOnMainThread, OnTheMainThreadRunsAtOnceAndErrorsReachTheCaller) {
  bool ran = false;
  RunOnMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);

  std::string caught;
  std::atomic<bool> done{false};
  bool onMain = true;
  std::thread worker([&] {
    onMain = IsMainThread();
    try {
      RunOnMainThread([] { throw std::runtime_error("falhou no principal"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    done = true;
  });
  while (!done) {
    WaitForMainThreadCalls(std::chrono::milliseconds(5));
    ProcessMainThreadCalls();
  }
  worker.join();
  EXPECT_FALSE(onMain);
  EXPECT_EQ(caught, "falhou no principal");
}

// A background thread still waiting for its call when the program ends (the main thread no
// longer pumps) must not keep the program from ending.
TEST(RunOnMainThreadDeathTest, AWaitingThreadDoesNotHoldTheExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread([] { RunOnMainThread([] {}); }).detach();
        while (!WaitForMainThreadCalls(std::chrono::milliseconds(5))) {
        }
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

// The waker is called for every call posted while it is set, and at once when it is set while a
// call waits; the one it replaced comes back from the next setting.
TEST(RunOnMainThread, TheWakerHearsEveryPostedCall) {
  std::atomic<int> acordado{0};
  const MainThreadWaker contar{[](void* n) { ++*static_cast<std::atomic<int>*>(n); }, &acordado};
  std::atomic<int> feitas{0};
  std::thread antes([&] { RunOnMainThread([&] { ++feitas; }); });
  while (!WaitForMainThreadCalls(std::chrono::milliseconds(5))) {
  }
  const MainThreadWaker anterior = SetMainThreadWaker(contar);
  EXPECT_EQ(anterior.wake, nullptr);
  EXPECT_EQ(acordado.load(), 1);  // a call was waiting
  ProcessMainThreadCalls();
  antes.join();
  std::thread depois([&] {
    RunOnMainThread([&] { ++feitas; });
    RunOnMainThread([&] { ++feitas; });
  });
  while (feitas.load() < 3) {
    WaitForMainThreadCalls(std::chrono::milliseconds(5));
    ProcessMainThreadCalls();
  }
  depois.join();
  EXPECT_EQ(acordado.load(), 3);
  const MainThreadWaker devolvido = SetMainThreadWaker(anterior);
  EXPECT_EQ(devolvido.wake, contar.wake);
  EXPECT_EQ(devolvido.context, contar.context);
}
