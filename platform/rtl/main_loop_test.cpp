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
