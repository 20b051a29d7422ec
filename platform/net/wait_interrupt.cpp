// platform/net/wait_interrupt.cpp — an eventfd written once and never read, so that it stays
// readable for every poll that includes it.
#include "platform/net/wait_interrupt.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace orvo::net {
namespace {

std::atomic<bool> g_interrupted{false};

int Fd() {
  static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd;
}

}  // namespace

void InterruptWaits() {
  g_interrupted = true;
  const uint64_t one = 1;
  if (Fd() >= 0) [[maybe_unused]] ssize_t n = write(Fd(), &one, sizeof one);
}

bool WaitsInterrupted() { return g_interrupted; }

int WaitInterruptFd() { return Fd(); }

}  // namespace orvo::net
