// platform/rtl/wait_interrupt.h — the end of the program reaching every wait on a device, a
// connection or a file: once the program is asked to stop, a read or write still waiting on a
// serial port or a device's socket ends at once (ECANCELED on a port, kErrorInterrupted on a
// socket), and an append to a log waiting for another writer's lock writes without it, instead of
// holding the stop up until its time-out. The request is process-wide.
#pragma once

#include <vector>

#include <poll.h>

namespace orvo::rtl {

// Ends every wait in progress and every later one, for good. Any thread.
void InterruptWaits();
// A descriptor that is readable while a stop is asked for (the program's stop signals waiting to
// be taken, for one): the waits end while it is. Set once, at the start; the caller keeps it open.
void InterruptWaitsWhileReadable(int fd);
// Whether the waits are to end now.
bool WaitsInterrupted();
// The descriptors a wait adds to its poll set to be woken by a stop (POLLIN).
std::vector<pollfd> WaitInterruptPollFds();
// Sleeps `ms` milliseconds, less when the waits are interrupted meanwhile; false when they are
// (at once when they already were). For the pauses of a wait that looks again at what it awaits.
bool PauseUnlessInterrupted(int ms);

// Once the waits are to end, raises E with the text `mensagem()` gives (called only then, so it
// may note the stop in a log first); else returns at once. The check of a component that ends its
// step at a stop with an error of its own type.
template <class E, class Mensagem>
void ThrowIfWaitsInterrupted(Mensagem&& mensagem) {
  if (WaitsInterrupted()) throw E(mensagem());
}

}  // namespace orvo::rtl
