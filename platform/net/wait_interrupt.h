// platform/net/wait_interrupt.h — the end of the program reaching every wait on a device or a
// connection: once the program is asked to stop, a read or write still waiting on a serial port
// or a socket ends at once (ECANCELED on a port, kErrorInterrupted on a socket) instead of
// holding the stop up until its time-out. The request is process-wide and cannot be taken back.
#pragma once

namespace orvo::net {

// Ends every wait in progress and every later one. Any thread.
void InterruptWaits();
// Whether the waits were interrupted.
bool WaitsInterrupted();
// A descriptor that turns readable when the waits are interrupted, for a wait's poll set; -1
// when it could not be made (the waits then end by their time-outs only).
int WaitInterruptFd();

}  // namespace orvo::net
