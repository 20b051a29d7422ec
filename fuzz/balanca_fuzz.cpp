// The scale on any bytes a device (or a serial-to-network converter) may send: the scale
// component reads one weight over TCP from a loopback server of this program that answers each
// request with the input and closes the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "devices/bal.h"
#include "fuzz/alvo_fuzz.h"

namespace {

// One loopback server for the whole run: each connection gets the bytes set for the input being
// tried once the scale's request came (or a moment passed).
class TBalancaDeBytes {
 public:
  TBalancaDeBytes() {
    FEscuta = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t n = sizeof a;
    if (bind(FEscuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(FEscuta, 16) != 0 ||
        getsockname(FEscuta, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      throw std::runtime_error("no loopback port");
    FPorta = ntohs(a.sin_port);
    std::thread([this] { Servir(); }).detach();  // lives until the process ends
  }
  std::string Porta() const { return "TCP:127.0.0.1:" + std::to_string(FPorta); }
  void Responder(std::string bytes) {
    std::lock_guard l(FMutex);
    FBytes = std::move(bytes);
  }

 private:
  void Servir() {
    for (;;) {
      const int c = accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string bytes;
      {
        std::lock_guard l(FMutex);
        bytes = FBytes;
      }
      char pedido[64];
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) (void)recv(c, pedido, sizeof pedido, MSG_DONTWAIT);
      (void)send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      close(c);
    }
  }

  int FEscuta = -1;
  int FPorta = 0;
  std::mutex FMutex;
  std::string FBytes;
};

TBalancaDeBytes& Servidor() {
  static TBalancaDeBytes servidor;
  return servidor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Servidor().Responder(std::string(reinterpret_cast<const char*>(data), size));
  try {
    orvo::devices::TOrvoBAL balanca;
    balanca.SetPorta(Servidor().Porta());
    (void)balanca.LePeso(100);
    balanca.Desativar();
  } catch (const std::exception&) {
    // A connection that failed is reported with the device's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {"\x02" "01235\x03", "\x02IIIII\x03", "\x02NNNNN\x03", "\x02SSSSS\x03", "ruido\x02" "00500\x03",
          "\x02" "12\x03", "\x02" "0123456\x03", std::string("\x02\0\0\0\0\0\x03", 7), ""};
}
