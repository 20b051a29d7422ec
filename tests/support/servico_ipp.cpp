// tests/support/servico_ipp.cpp
#include "tests/support/servico_ipp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

namespace orvo::testing {
namespace {

void Dois(std::string& s, unsigned v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

void Atributo(std::string& s, unsigned char tag, const std::string& nome, const std::string& valor) {
  s += static_cast<char>(tag);
  Dois(s, static_cast<unsigned>(nome.size()));
  s += nome;
  Dois(s, static_cast<unsigned>(valor.size()));
  s += valor;
}

}  // namespace

int OperacaoIpp(const RecordedRequest& pedido) {
  if (pedido.body.size() < 8) return -1;
  return (static_cast<unsigned char>(pedido.body[2]) << 8) | static_cast<unsigned char>(pedido.body[3]);
}

CannedResponse RespostaIpp(const RecordedRequest& pedido, uint16_t status, int job_id, const std::string& printer_name) {
  std::string corpo = pedido.body.size() >= 8 ? pedido.body.substr(0, 2) : std::string("\x02\x00", 2);
  Dois(corpo, status);
  corpo += pedido.body.size() >= 8 ? pedido.body.substr(4, 4) : std::string(4, '\0');
  corpo += '\x01';  // operation attributes
  Atributo(corpo, 0x47, "attributes-charset", "utf-8");
  Atributo(corpo, 0x48, "attributes-natural-language", "en");
  if (job_id > 0) {
    corpo += '\x02';  // job attributes
    const auto id = static_cast<uint32_t>(job_id);
    Atributo(corpo, 0x21, "job-id",
             std::string{static_cast<char>(id >> 24), static_cast<char>((id >> 16) & 0xFF),
                         static_cast<char>((id >> 8) & 0xFF), static_cast<char>(id & 0xFF)});
  }
  if (!printer_name.empty()) {
    corpo += '\x04';  // printer attributes
    Atributo(corpo, 0x42, "printer-name", printer_name);
  }
  corpo += '\x03';  // end of attributes
  CannedResponse r;
  r.headers = {"Content-Type: application/ipp"};
  r.body = std::move(corpo);
  return r;
}

ServicoIppMudoNoTLS::ServicoIppMudoNoTLS() {
  escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
      ::listen(escuta_, 16) != 0 || ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
    return;
  porta_ = ntohs(endereco.sin_port);
  thread_ = std::thread([this] { Atender(); });
}

ServicoIppMudoNoTLS::~ServicoIppMudoNoTLS() {
  fim_ = true;
  if (thread_.joinable()) thread_.join();
  for (const int c : conexoes_) ::close(c);
  if (escuta_ >= 0) ::close(escuta_);
}

std::string ServicoIppMudoNoTLS::Endereco() const { return "127.0.0.1:" + std::to_string(porta_); }

// One thread serves every connection: each one's request head is read, an upgrade answered 101, and
// whatever comes after (the client's handshake, another request) is read away unanswered.
void ServicoIppMudoNoTLS::Atender() {
  std::map<int, std::string> cabecas;  // what came of each connection's head, until it ended
  while (!fim_) {
    std::vector<pollfd> p{{escuta_, POLLIN, 0}};
    for (const auto& [c, cabeca] : cabecas) p.push_back({c, POLLIN, 0});
    if (::poll(p.data(), p.size(), 50) <= 0) continue;
    if (p[0].revents & POLLIN) {
      const int c = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) {
        std::lock_guard trava(mutex_);
        conexoes_.push_back(c);
        cabecas[c];
      }
    }
    for (size_t i = 1; i < p.size(); ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
      std::string& cabeca = cabecas[p[i].fd];
      if (n <= 0) {
        cabecas.erase(p[i].fd);
        continue;
      }
      if (cabeca == "\r\n\r\n") continue;  // past the head: read away
      cabeca.append(buf, static_cast<size_t>(n));
      if (cabeca.find("\r\n\r\n") == std::string::npos) continue;
      const bool upgrade = cabeca.find("Upgrade: TLS") != std::string::npos;
      cabeca = "\r\n\r\n";
      if (!upgrade) continue;
      const std::string resposta =
          "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nUpgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\n"
          "Content-Length: 0\r\n\r\n";
      if (::write(p[i].fd, resposta.data(), resposta.size()) == static_cast<ssize_t>(resposta.size())) ++aceitos_;
    }
  }
}

}  // namespace orvo::testing
