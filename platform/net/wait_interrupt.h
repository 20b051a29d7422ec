// platform/net/wait_interrupt.h — the program's stop reaching the waits on devices and
// connections: the request itself lives with the run-time library (platform/rtl/wait_interrupt.h),
// whose own waits (an append waiting for a file's lock) end with it too.
#pragma once

#include "platform/rtl/wait_interrupt.h"

namespace orvo::net {

using rtl::InterruptWaits;
using rtl::InterruptWaitsWhileReadable;
using rtl::WaitInterruptPollFds;
using rtl::WaitsInterrupted;

}  // namespace orvo::net
