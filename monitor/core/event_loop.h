// monitor/core/event_loop.h — the monitor's main loop: one thread runs every timer tick,
// every piece of work posted from other threads and every file-descriptor event, one at a
// time, so a command is never interrupted by another piece of the shell. Run on the main
// thread, it also runs the calls other threads make through orvo::rtl::RunOnMainThread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <vector>

namespace orvo::monitor {

class TEventLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using Handler = std::function<void()>;
  using TimerId = uint64_t;

  TEventLoop();
  ~TEventLoop();
  TEventLoop(const TEventLoop&) = delete;
  TEventLoop& operator=(const TEventLoop&) = delete;

  // Runs until Terminate; returns at once when Terminate came before. Only the thread that
  // calls Run may call the other members below, except Post and Terminate.
  void Run();
  // From inside a handler: serves the loop (timers, posted work, watched descriptors) on this
  // thread until `done` answers true, so that the monitor keeps answering while the handler waits
  // for work done on another thread. `done` runs on this thread between passes, at least every
  // 20 ms. Once the loop is terminated no more handlers run here; the wait for `done` goes on.
  void RunUntil(const std::function<bool()>& done);
  // Asks Run to return once the handler in progress (if any) has finished. Any thread.
  void Terminate();
  bool Terminated() const;

  // Runs the work on the loop thread as soon as possible. Any thread.
  void Post(Handler work);

  // A one-shot timer: the handler runs once, `delay` from now. The handler may arm it again.
  TimerId AddTimer(Handler on_tick);
  void ArmTimer(TimerId id, std::chrono::milliseconds delay);
  void DisarmTimer(TimerId id);
  bool TimerArmed(TimerId id) const;

  // Calls the handler whenever the descriptor is readable (level-triggered: the handler
  // must drain it). The loop does not own the descriptor.
  void WatchReadable(int fd, Handler on_readable);
  void Unwatch(int fd);

  // Makes SIGTERM and SIGINT end the loop (through Terminate) instead of the process. Block
  // the signals in every thread first: call BlockTerminationSignals before starting threads.
  void HandleTerminationSignals();
  static void BlockTerminationSignals();

  // Receives every exception that leaves a handler; the loop then goes on. Unassigned, the
  // exception ends Run.
  std::function<void(const std::exception&)> OnException;

 private:
  void Call(const Handler& handler);
  // One pass: waits for an event at most `max_wait_ms` (-1: until the next timer or event), then
  // runs what is due.
  void RunOnce(bool main_thread, int max_wait_ms);
  void RunMainThreadCalls();
  static void WakeForMainThreadCalls(void* loop);
  void Wake();
  void RunDueTimers();
  void RunPosted();

  struct Timer {
    Handler on_tick;
    bool armed = false;
    Clock::time_point due;
  };

  int FEpoll = -1;
  int FWakeFd = -1;
  int FSignalFd = -1;
  std::map<TimerId, Timer> FTimers;
  TimerId FNextTimer = 1;
  std::map<int, Handler> FWatches;
  mutable std::mutex FMutex;  // guards FPosted and FTerminated
  std::deque<Handler> FPosted;
  bool FTerminated = false;
};

}  // namespace orvo::monitor
