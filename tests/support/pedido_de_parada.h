// tests/support/pedido_de_parada.h — a stop of the program as the monitor's stop request makes
// it (platform/rtl/wait_interrupt.h): a descriptor named as the one whose readability ends the
// waits turns readable after a delay (at once by default) and stays so until the object goes,
// which puts the program back as it was, so that the next case of the same test program waits
// as usual.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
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
  ~PedidoDeParada() {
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
  std::thread pedir_;
};

}  // namespace orvo::testing
