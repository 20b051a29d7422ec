// platform/net/name_resolution.h — looking up a host's addresses without letting the system's
// resolver hold the caller: a DNS server that takes the question and never answers, or a name
// service that hangs, keeps getaddrinfo() waiting for as long as it likes, and no time-out of a
// connection reaches it. The look-up runs on a thread of its own and the caller waits for it no
// longer than its deadline and, when it asks for it, no longer than a stop of the program
// (platform/net/wait_interrupt.h). A look-up given up on finishes on its thread and frees what it
// found, and a caller asking the same while it is still on its way waits for that look-up rather
// than starting another; an address written as numbers is read at once, on the caller's thread.
#pragma once

#include <memory>
#include <string>

#include <netdb.h>

namespace orvo::net {

struct AddressListDeleter {
  void operator()(addrinfo* a) const { freeaddrinfo(a); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// The addresses of `host` for `service` as getaddrinfo() gives them under `hints`, in `found`.
// 0 on success, else the socket number of socket_error.h: the resolver's own failure
// (kErrorHostNotFound...), kErrorTimedOut once `timeout_ms` has passed (kWaitForever, -1: no
// limit) or kErrorInterrupted when `interruptible` and the program's waits were interrupted.
int ResolveAddresses(const std::string& host, const std::string& service, const addrinfo& hints, int timeout_ms,
                     bool interruptible, AddressList& found);

}  // namespace orvo::net
