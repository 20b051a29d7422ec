#include "platform/rtl/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

using namespace orvo::rtl;

namespace {

// How a guarded scope is left.
enum class Leave { AtItsEnd, ByReturn, ByException };

using Steps = std::vector<std::string>;

// A scope guarded by a `Guard` that records "clean-up"; the scope records what it did itself.
template <template <class> class Guard>
void GuardedScope(Steps& steps, Leave leave, bool cancel) {
  auto cleanup = [&steps]() noexcept { steps.push_back("clean-up"); };
  Guard<decltype(cleanup)> guard(cleanup);
  if constexpr (std::is_same_v<Guard<decltype(cleanup)>, CancellableScopeExit<decltype(cleanup)>>) {
    if (cancel) guard.Cancel();
  }
  steps.push_back("body");
  if (leave == Leave::ByReturn) return;
  if (leave == Leave::ByException) throw std::runtime_error("failure");
  steps.push_back("end of body");
}

template <template <class> class Guard>
Steps StepsOf(Leave leave, bool cancel) {
  Steps steps;
  try {
    GuardedScope<Guard>(steps, leave, cancel);
  } catch (const std::runtime_error& e) {
    steps.push_back(std::string("caught: ") + e.what());
  }
  return steps;
}

}  // namespace

TEST(ScopeExit, RunsOnceWhicheverWayTheScopeIsLeft) {
  struct {
    const char* name;
    Leave leave;
    Steps expected;
  } cases[] = {
      {"end", Leave::AtItsEnd, {"body", "end of body", "clean-up"}},
      {"return", Leave::ByReturn, {"body", "clean-up"}},
      // The clean-up runs before the exception reaches the caller, and the exception goes on.
      {"exception", Leave::ByException, {"body", "clean-up", "caught: failure"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepsOf<ScopeExit>(c.leave, false), c.expected) << c.name;
    EXPECT_EQ(StepsOf<CancellableScopeExit>(c.leave, false), c.expected) << c.name << " (cancellable)";
  }
}

TEST(CancellableScopeExit, DoesNotRunOnceCancelled) {
  struct {
    const char* name;
    Leave leave;
    Steps expected;
  } cases[] = {
      {"end", Leave::AtItsEnd, {"body", "end of body"}},
      {"return", Leave::ByReturn, {"body"}},
      {"exception", Leave::ByException, {"body", "caught: failure"}},
  };
  for (const auto& c : cases) EXPECT_EQ(StepsOf<CancellableScopeExit>(c.leave, true), c.expected) << c.name;
}

// Guards run in the reverse order of their making, like the objects of a scope.
TEST(ScopeExit, NestedGuardsRunInReverseOrder) {
  std::string order;
  {
    ScopeExit first([&]() noexcept { order += "1"; });
    ScopeExit second([&]() noexcept { order += "2"; });
    CancellableScopeExit third([&]() noexcept { order += "3"; });
  }
  EXPECT_EQ(order, "321");
}
