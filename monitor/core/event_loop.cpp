// monitor/core/event_loop.cpp — epoll over an eventfd (posted work, Terminate), a
// signalfd (SIGTERM, SIGINT) and the watched descriptors; timers are kept in a map and
// their nearest due time bounds the wait.
#include "monitor/core/event_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "platform/rtl/main_loop.h"

namespace orvo::monitor {

namespace {

[[noreturn]] void RaiseErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void AddToEpoll(int epoll, int fd) {
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = fd;
  if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &ev) != 0) RaiseErrno("epoll_ctl");
}

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

TEventLoop::TEventLoop() {
  FEpoll = epoll_create1(EPOLL_CLOEXEC);
  if (FEpoll < 0) RaiseErrno("epoll_create1");
  FWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FWakeFd < 0) {
    close(FEpoll);
    RaiseErrno("eventfd");
  }
  AddToEpoll(FEpoll, FWakeFd);
}

TEventLoop::~TEventLoop() {
  if (FSignalFd >= 0) close(FSignalFd);
  close(FWakeFd);
  close(FEpoll);
}

void TEventLoop::Wake() {
  const uint64_t one = 1;
  // A full counter already means a wake-up is pending, so a failed write loses nothing.
  [[maybe_unused]] ssize_t n = write(FWakeFd, &one, sizeof one);
}

void TEventLoop::Terminate() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  Wake();
}

bool TEventLoop::Terminated() const {
  std::lock_guard lock(FMutex);
  return FTerminated;
}

void TEventLoop::Post(Handler work) {
  {
    std::lock_guard lock(FMutex);
    FPosted.push_back(std::move(work));
  }
  Wake();
}

TEventLoop::TimerId TEventLoop::AddTimer(Handler on_tick) {
  const TimerId id = FNextTimer++;
  FTimers[id].on_tick = std::move(on_tick);
  return id;
}

void TEventLoop::ArmTimer(TimerId id, std::chrono::milliseconds delay) {
  Timer& t = FTimers.at(id);
  t.armed = true;
  t.due = Clock::now() + delay;
}

void TEventLoop::DisarmTimer(TimerId id) { FTimers.at(id).armed = false; }

bool TEventLoop::TimerArmed(TimerId id) const { return FTimers.at(id).armed; }

void TEventLoop::WatchReadable(int fd, Handler on_readable) {
  AddToEpoll(FEpoll, fd);
  FWatches[fd] = std::move(on_readable);
}

void TEventLoop::Unwatch(int fd) {
  epoll_ctl(FEpoll, EPOLL_CTL_DEL, fd, nullptr);
  FWatches.erase(fd);
}

void TEventLoop::BlockTerminationSignals() {
  sigset_t set = TerminationSignals();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) throw std::runtime_error("pthread_sigmask");
}

void TEventLoop::HandleTerminationSignals() {
  if (FSignalFd >= 0) return;
  BlockTerminationSignals();
  sigset_t set = TerminationSignals();
  FSignalFd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (FSignalFd < 0) RaiseErrno("signalfd");
  AddToEpoll(FEpoll, FSignalFd);
}

void TEventLoop::Call(const Handler& handler) {
  if (!OnException) return handler();
  try {
    handler();
  } catch (const std::exception& e) {
    OnException(e);
  }
}

void TEventLoop::RunPosted() {
  for (;;) {
    Handler work;
    {
      std::lock_guard lock(FMutex);
      if (FPosted.empty() || FTerminated) return;
      work = std::move(FPosted.front());
      FPosted.pop_front();
    }
    Call(work);
  }
}

void TEventLoop::RunDueTimers() {
  const Clock::time_point now = Clock::now();
  // Collected first: a handler may add, arm or disarm timers.
  std::vector<TimerId> due;
  for (auto& [id, t] : FTimers)
    if (t.armed && t.due <= now) due.push_back(id);
  for (TimerId id : due) {
    if (Terminated()) return;
    auto it = FTimers.find(id);
    if (it == FTimers.end() || !it->second.armed || it->second.due > now) continue;
    it->second.armed = false;
    Handler h = it->second.on_tick;  // a copy: the handler may replace its own entry
    Call(h);
  }
}

void TEventLoop::RunMainThreadCalls() {
  Call([] { orvo::rtl::ProcessMainThreadCalls(); });
}

void TEventLoop::WakeForMainThreadCalls(void* loop) { static_cast<TEventLoop*>(loop)->Wake(); }

void TEventLoop::Run() {
  const bool main_thread = orvo::rtl::IsMainThread();
  // On the main thread, a call another thread posts wakes the loop through its own descriptor
  // (no thread of its own stands between them); the loop that ran before gets its waker back.
  struct TDespertadorDaVez {
    bool posto = false;
    orvo::rtl::MainThreadWaker anterior;
    ~TDespertadorDaVez() {
      if (posto) orvo::rtl::SetMainThreadWaker(anterior);
    }
  } despertador;
  if (main_thread) {
    despertador.anterior = orvo::rtl::SetMainThreadWaker({&TEventLoop::WakeForMainThreadCalls, this});
    despertador.posto = true;
  }
  // The first pass runs what is due at once (the monitor's start: its first tick reads the
  // settings and sets the intake up) and never waits.
  if (!Terminated()) RunOnce(main_thread, 0);
  while (!Terminated()) RunOnce(main_thread, -1);
}

void TEventLoop::RunUntil(const std::function<bool()>& done) {
  constexpr int kPassoMs = 20;
  const bool main_thread = orvo::rtl::IsMainThread();
  while (!done()) {
    if (Terminated())
      std::this_thread::sleep_for(std::chrono::milliseconds(kPassoMs));
    else
      RunOnce(main_thread, kPassoMs);
  }
}

void TEventLoop::RunOnce(bool main_thread, int max_wait_ms) {
  epoll_event events[16];
  int timeout_ms = max_wait_ms;
  const Clock::time_point now = Clock::now();
  for (const auto& [id, t] : FTimers) {
    if (!t.armed) continue;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(t.due - now).count();
    const int ms = left < 0 ? 0 : static_cast<int>(left);
    if (timeout_ms < 0 || ms < timeout_ms) timeout_ms = ms;
  }
  const int n = epoll_wait(FEpoll, events, 16, timeout_ms);
  if (n < 0) {
    if (errno == EINTR) return;
    RaiseErrno("epoll_wait");
  }
  for (int i = 0; i < n && !Terminated(); ++i) {
    const int fd = events[i].data.fd;
    if (fd == FWakeFd) {
      uint64_t count;
      [[maybe_unused]] ssize_t r = read(FWakeFd, &count, sizeof count);
    } else if (fd == FSignalFd) {
      signalfd_siginfo info;
      while (read(FSignalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      }
      Terminate();
    } else if (auto it = FWatches.find(fd); it != FWatches.end()) {
      Handler h = it->second;
      Call(h);
    }
  }
  if (main_thread && !Terminated()) RunMainThreadCalls();
  RunPosted();
  RunDueTimers();
}

}  // namespace orvo::monitor
