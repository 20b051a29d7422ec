#include "foundation/base.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/rtl/main_loop.h"

namespace orvo::foundation {

// ---- TOrvoThreadTimer ------------------------------------------------------------------

struct TOrvoThreadTimer::State {
  std::atomic<int32_t> interval{100};
  std::atomic<bool> enabled{false};
  std::atomic<bool> terminated{false};
  std::atomic<bool> finished{false};
  // The manual-reset wake-up event.
  std::mutex mutex;
  std::condition_variable cv;
  bool signalled = false;
  std::thread thread;

  void Signal() {
    std::lock_guard lock(mutex);
    signalled = true;
    cv.notify_all();
  }
  void Reset() {
    std::lock_guard lock(mutex);
    signalled = false;
  }
  void Wait(int32_t ms) {
    std::unique_lock lock(mutex);
    if (ms < 0)
      cv.wait(lock, [&] { return signalled; });
    else
      cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return signalled; });
  }
};

TOrvoThreadTimer::TOrvoThreadTimer() : fState(std::make_unique<State>()) {
  State& st = *fState;
  st.thread = std::thread([this, &st] {
    while (!st.terminated) {
      st.Reset();
      if (st.enabled) {
        st.Wait(st.interval);
        if (st.enabled && !st.terminated) {
          try {
            // Enabled and the handler are looked at again on the main thread: the timer may
            // have been disabled while the tick waited for its turn.
            rtl::RunOnMainThread([this, &st] {
              if (st.enabled && !st.terminated && OnTimer) OnTimer(*this);
            });
          } catch (...) {
            // A failing handler must not end the timer: the next tick runs as usual.
          }
        }
      } else {
        st.Wait(-1);
      }
    }
    st.finished = true;
  });
}

TOrvoThreadTimer::~TOrvoThreadTimer() {
  State& st = *fState;
  st.enabled = false;
  st.terminated = true;
  st.Signal();
  if (rtl::IsMainThread()) {
    while (!st.finished) {
      rtl::ProcessMainThreadCalls();
      rtl::WaitForMainThreadCalls(std::chrono::milliseconds(5));
    }
  }
  st.thread.join();
}

int32_t TOrvoThreadTimer::Interval() const { return fState->interval; }

void TOrvoThreadTimer::SetInterval(int32_t Value) {
  fState->interval = Value;
  if (Value == 0) SetEnabled(false);
}

bool TOrvoThreadTimer::Enabled() const { return fState->enabled; }

void TOrvoThreadTimer::SetEnabled(bool Value) {
  if (fState->enabled.exchange(Value) != Value) fState->Signal();
}

}  // namespace orvo::foundation
