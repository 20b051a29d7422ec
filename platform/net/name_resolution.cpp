// platform/net/name_resolution.cpp
#include "platform/net/name_resolution.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/net/socket_error.h"
#include "platform/net/wait_interrupt.h"

namespace orvo::net {
namespace {

bool IsNumericAddress(const std::string& host) {
  unsigned char buf[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

// What the look-up's thread and its caller share; the last of the two to let go frees it.
struct PendingLookup {
  std::mutex mutex;
  bool done = false;
  int result = 0;
  addrinfo* found = nullptr;
  int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);  // readable once the look-up is done
  ~PendingLookup() {
    if (found) freeaddrinfo(found);
    if (wake >= 0) close(wake);
  }
};

// The look-ups still on their way, by name and question.
std::mutex& InFlightMutex() {
  static auto* m = new std::mutex;  // outlives detached threads
  return *m;
}
std::map<std::string, std::shared_ptr<PendingLookup>>& InFlight() {
  static auto* in_flight = new std::map<std::string, std::shared_ptr<PendingLookup>>;  // outlives detached threads
  return *in_flight;
}

}  // namespace

int ResolveAddresses(const std::string& host, const std::string& service, const addrinfo& hints, int timeout_ms,
                     bool interruptible, AddressList& found) {
  found.reset();
  if (interruptible && WaitsInterrupted()) return kErrorInterrupted;
  auto lookup_now = [&] {
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) return SocketErrorFromResolver(rc);
    found.reset(list);
    return 0;
  };
  // Numbers need no resolver, and an empty name finds nothing.
  if (host.empty() || (hints.ai_flags & AI_NUMERICHOST) != 0 || IsNumericAddress(host)) return lookup_now();

  // One look-up per name and question at a time: a caller that comes while one is still on its
  // way (a resolver that never answers, asked again at every reading of a device) waits for that
  // one instead of leaving one more thread behind each time. A caller finding its result taken
  // by another asks afresh.
  const std::string key = host + '\0' + service + '\0' + std::to_string(hints.ai_family) + ',' +
                          std::to_string(hints.ai_socktype) + ',' + std::to_string(hints.ai_protocol) + ',' +
                          std::to_string(hints.ai_flags);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    std::shared_ptr<PendingLookup> pending;
    bool started_here = false;
    {
      std::lock_guard<std::mutex> lock(InFlightMutex());
      auto& in_flight = InFlight();
      if (auto it = in_flight.find(key); it != in_flight.end()) {
        pending = it->second;
      } else {
        pending = std::make_shared<PendingLookup>();
        if (pending->wake < 0) return SocketErrorFromErrno(errno);
        in_flight.emplace(key, pending);
        started_here = true;
      }
    }
    if (started_here) {
      try {
        std::thread([pending, key, host, service, hints] {
          addrinfo* list = nullptr;
          const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
          {
            std::lock_guard<std::mutex> lock(InFlightMutex());
            auto& in_flight = InFlight();
            if (auto it = in_flight.find(key); it != in_flight.end() && it->second == pending) in_flight.erase(it);
          }
          std::lock_guard<std::mutex> lock(pending->mutex);
          pending->done = true;
          pending->result = rc;
          pending->found = list;
          const uint64_t one = 1;
          [[maybe_unused]] ssize_t n = write(pending->wake, &one, sizeof one);
        }).detach();
      } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(InFlightMutex());
        InFlight().erase(key);
        return kErrorNoBufferSpace;  // no thread to be had: no look-up either
      }
    }

    bool taken = false;
    while (!taken) {
      {
        std::lock_guard<std::mutex> lock(pending->mutex);
        if (pending->done) {
          if (pending->result != 0) return SocketErrorFromResolver(pending->result);
          if (pending->found == nullptr) {
            taken = true;  // another caller of the same look-up took its list: ask again
            continue;
          }
          found.reset(pending->found);
          pending->found = nullptr;
          return 0;
        }
      }
      if (interruptible && WaitsInterrupted()) return kErrorInterrupted;
      int wait = -1;
      if (timeout_ms >= 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return kErrorTimedOut;
        wait = static_cast<int>(left);
      }
      std::vector<pollfd> fds = interruptible ? WaitInterruptPollFds() : std::vector<pollfd>();
      fds.insert(fds.begin(), pollfd{pending->wake, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) return SocketErrorFromErrno(errno);
    }
  }
}

}  // namespace orvo::net
