// fuzz/servidor_de_respostas.h — the loopback server of the fuzz targets whose input is what a
// peer answers over TCP (HTTP and SMTP servers, a scale): it takes each connection, reads what
// the client sends for a moment, answers with the input being tried and closes.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// One loopback server for the whole run: each connection gets the answer set for the input
// being tried. For SMTP the answer goes at once (the greeting and every reply ahead); for HTTP
// after the request's head; for a scale after its request.
class TServidorDeRespostas {
 public:
  TServidorDeRespostas() {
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
  int Porta() const { return FPorta; }
  void Responder(std::string resposta) {
    std::lock_guard l(FMutex);
    FResposta = std::move(resposta);
  }

 private:
  void Servir() {
    for (;;) {
      const int c = accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string resposta;
      {
        std::lock_guard l(FMutex);
        resposta = FResposta;
      }
      // What the client sends first (an HTTP request's head) is read for a moment.
      char buf[8192];
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) (void)recv(c, buf, sizeof buf, MSG_DONTWAIT);
      (void)send(c, resposta.data(), resposta.size(), MSG_NOSIGNAL);
      shutdown(c, SHUT_WR);
      while (poll(&p, 1, 20) > 0 && recv(c, buf, sizeof buf, 0) > 0) {
      }
      close(c);
    }
  }
  int FEscuta = -1;
  int FPorta = 0;
  std::mutex FMutex;
  std::string FResposta;
};

inline TServidorDeRespostas& Servidor() {
  static auto* s = new TServidorDeRespostas();  // lives until the process ends
  return *s;
}

