// platform/rtl/wait_interrupt.cpp — an eventfd written once and never read, so that it stays
// readable for every poll that includes it, and the descriptor the program names.
#include "platform/rtl/wait_interrupt.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace orvo::rtl {
namespace {

std::atomic<bool> g_interrupted{false};
std::atomic<int> g_stop_fd{-1};

int EventFd() {
  static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd;
}

}  // namespace

void InterruptWaits() {
  g_interrupted = true;
  const uint64_t one = 1;
  if (EventFd() >= 0) [[maybe_unused]] ssize_t n = write(EventFd(), &one, sizeof one);
}

void InterruptWaitsWhileReadable(int fd) { g_stop_fd = fd; }

bool WaitsInterrupted() {
  if (g_interrupted) return true;
  const int fd = g_stop_fd;
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

std::vector<pollfd> WaitInterruptPollFds() {
  std::vector<pollfd> fds;
  if (EventFd() >= 0) fds.push_back({EventFd(), POLLIN, 0});
  if (g_stop_fd >= 0) fds.push_back({g_stop_fd, POLLIN, 0});
  return fds;
}

bool PauseUnlessInterrupted(int ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
  for (;;) {
    if (WaitsInterrupted()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return true;
    std::vector<pollfd> fds = WaitInterruptPollFds();
    // A signal that cuts the poll short only brings the next look.
    poll(fds.data(), fds.size(), static_cast<int>(left));
  }
}

}  // namespace orvo::rtl
