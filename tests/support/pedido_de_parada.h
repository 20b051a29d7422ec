// tests/support/pedido_de_parada.h — a stop of the program as the monitor's stop request makes
// it (platform/rtl/wait_interrupt.h): a descriptor named as the one whose readability ends the
// waits turns readable after a delay (at once by default), or once a condition the test names
// holds, and stays so until the object goes, which puts the program back as it was, so that the
// next case of the same test program waits as usual.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/rtl/wait_interrupt.h"

namespace orvo::testing {

class PedidoDeParada {
 public:
  explicit PedidoDeParada(std::chrono::milliseconds depois = std::chrono::milliseconds(0))
      : fd_(eventfd(depois.count() > 0 ? 0 : 1, EFD_CLOEXEC | EFD_NONBLOCK)) {
    rtl::InterruptWaitsWhileReadable(fd_);
    if (depois.count() > 0)
      pedir_ = std::thread([this, depois] {
        std::this_thread::sleep_for(depois);
        const uint64_t um = 1;
        [[maybe_unused]] ssize_t n = write(fd_, &um, sizeof um);
      });
  }
  // The stop asked once `quando` holds (looked at every millisecond, for at most `limite`): a stop
  // during a step the test waits to see under way (a request the service has taken and holds),
  // however slowly a loaded machine gets there.
  PedidoDeParada(std::function<bool()> quando, std::chrono::milliseconds limite)
      : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    rtl::InterruptWaitsWhileReadable(fd_);
    pedir_ = std::thread([this, quando = std::move(quando), limite] {
      const auto fim = std::chrono::steady_clock::now() + limite;
      while (!acabar_ && !quando() && std::chrono::steady_clock::now() < fim)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const uint64_t um = 1;
      [[maybe_unused]] ssize_t n = write(fd_, &um, sizeof um);
    });
  }
  ~PedidoDeParada() {
    acabar_ = true;
    if (pedir_.joinable()) pedir_.join();
    rtl::InterruptWaitsWhileReadable(-1);
    if (fd_ >= 0) close(fd_);
  }
  PedidoDeParada(const PedidoDeParada&) = delete;
  PedidoDeParada& operator=(const PedidoDeParada&) = delete;

  // Whether the descriptor could be made (the stop is heard only then).
  bool Valido() const { return fd_ >= 0; }

 private:
  int fd_;
  std::atomic<bool> acabar_{false};
  std::thread pedir_;
};

}  // namespace orvo::testing
