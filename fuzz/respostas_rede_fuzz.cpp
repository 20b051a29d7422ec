// The HTTP client and the SMTP client on any bytes a server (or anyone between) may answer
// with: a loopback server of this program takes the client's connection, reads what it sends
// for a moment and answers with the input, then closes. The first byte picks the client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/net/http_client.h"
#include "foundation/net/smtp_send.h"
#include "fuzz/alvo_fuzz.h"

namespace {

// One loopback server for the whole run: each connection gets the answer set for the input
// being tried. For SMTP the answer goes at once (the greeting and every reply ahead); for HTTP
// after the request's head.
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

TServidorDeRespostas& Servidor() {
  static auto* s = new TServidorDeRespostas();  // lives until the process ends
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto& servidor = Servidor();
  servidor.Responder(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const std::string porta = std::to_string(servidor.Porta());
  try {
    if (data[0] & 1) {
      orvo::foundation::TSMTPSend smtp;
      smtp.TargetHost = "127.0.0.1";
      smtp.TargetPort = porta;
      smtp.UserName = "loja";
      smtp.Password = "senha";
      smtp.Timeout = 200;
      if (smtp.Login() && smtp.MailFrom("loja@example.com", 100) && smtp.MailTo("cliente@example.com"))
        smtp.MailData("Subject: nota\r\n\r\ncorpo\r\n.linha\r\n");
      smtp.Logout();
    } else {
      orvo::foundation::THTTPSend http;
      http.Timeout = 500;
      http.HTTPMethod(data[0] & 2 ? "POST" : "GET", "http://127.0.0.1:" + porta + "/ws");
    }
  } catch (const std::exception&) {
    // A reply that cannot be understood is reported with the client's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      std::string(1, '\0') + "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 11\r\n\r\n<ok>1</ok>\n",
      std::string(1, '\x02') + "HTTP/1.1 500 Erro\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n4\r\nabcd\r\n0\r\n\r\n",
      std::string(1, '\0') + "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
      "\x01" "220 smtp.example ESMTP\r\n250-smtp.example\r\n250-AUTH LOGIN PLAIN\r\n250-SIZE 1000\r\n250 DSN\r\n"
      "235 2.7.0 ok\r\n250 2.1.0 ok\r\n250 2.1.5 ok\r\n354 go\r\n250 2.0.0 queued\r\n221 bye\r\n",
      "\x01" "220-a\r\n220 b\r\n500 5.5.1 no\r\n250 ok\r\n334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n535 5.7.8 bad\r\n",
  };
}
