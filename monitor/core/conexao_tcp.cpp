// monitor/core/conexao_tcp.cpp — the handlers of the TCP command server's events: the
// greeting of a new connection, a received command text handed to the router, the note of
// a connection's end; and the sending of an answer to the connection.
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/net/tcp_server.h"
#include "monitor/core/nfe_monitor.h"
#include "platform/net/socket_error.h"
#include "platform/net/tcp_socket.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"

namespace orvo::monitor {

namespace {

std::string Agora() { return orvo::rtl::FormatDateTime("dd/mm/yy hh:nn:ss", orvo::rtl::Now()); }

std::string NomeDaMaquina() {
  char nome[256] = {};
  if (gethostname(nome, sizeof nome - 1) != 0) return "";
  return nome;
}

// The IPv4 and IPv6 addresses of the machine's interfaces, comma-separated; nothing when
// they cannot be listed.
std::string EnderecosLocais() {
  ifaddrs* lista = nullptr;
  if (getifaddrs(&lista) != 0) return "";
  std::string enderecos;
  for (const ifaddrs* i = lista; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr) continue;
    const int familia = i->ifa_addr->sa_family;
    if (familia != AF_INET && familia != AF_INET6) continue;
    const socklen_t tamanho = familia == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    char texto[NI_MAXHOST] = {};
    if (getnameinfo(i->ifa_addr, tamanho, texto, sizeof texto, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    if (!enderecos.empty()) enderecos += ",";
    enderecos += texto;
  }
  freeifaddrs(lista);
  return enderecos;
}

}  // namespace

void TfrmOrvoNfeMonitor::TcpServerConecta(orvo::net::TcpSocket* TCPBlockSocket, std::string& /*Enviar*/) {
  try {
    // Gives the caller a moment to start reading before the greeting arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Conexao = TCPBlockSocket;
    mCmd.Clear();
    EscreverResposta("", "Vestrel KL-VORN Ver. 0.9.03.2 - CAPICOM\r\nConectado em: " + Agora() +
                             "\r\nMáquina: " + TCPBlockSocket->PeerAddress() + "\r\nEsperando por comandos.");
  } catch (const std::exception& e) {
    TratarExcecao(e);
  }
}

void TfrmOrvoNfeMonitor::TcpServerRecebeDados(orvo::net::TcpSocket* TCPBlockSocket, const std::string& Recebido,
                                              std::string& /*Enviar*/) {
  try {
    Conexao = TCPBlockSocket;
    // Line breaks of any kind become CR LF, and the text ends with one.
    orvo::rtl::TStringList linhas;
    linhas.SetText(orvo::rtl::InputToUtf8(Recebido));
    NewLines = linhas.Text();
    Processar();
  } catch (const std::exception& e) {
    TratarExcecao(e);
  }
}

void TfrmOrvoNfeMonitor::TcpServerDesConecta(orvo::net::TcpSocket* TCPBlockSocket, int32_t /*Erro*/,
                                             const std::string& /*ErroDesc*/) {
  // Without a socket the server itself stopped: no connection to name.
  if (TCPBlockSocket == nullptr) return;
  try {
    AdicionarAoPainel("ALERTA: Fim da Conexão com: " + TCPBlockSocket->PeerAddress() + " em: " + Agora());
  } catch (const std::exception& e) {
    TratarExcecao(e);
  }
  // The socket goes with its connection: nothing may be sent to it any more.
  if (Conexao == TCPBlockSocket) Conexao = nullptr;
}

// Sends only while the connection is still one of the server's: its socket is freed when
// its connection ends, and holding the list keeps it alive during the send. An answer the
// client does not take within the server's time-out, or before a stop of the monitor, ends the
// connection, said on the pane: what it read of it has no byte 3 after it, and the rest would
// run into the next answer.
void TfrmOrvoNfeMonitor::EnviarParaConexao(const std::string& bytes) {
  std::string falha;
  {
    std::lock_guard lock(TcpServer->ThreadListLock());
    const auto& conexoes = TcpServer->ThreadList();
    if (std::none_of(conexoes.begin(), conexoes.end(), [this](const orvo::foundation::TOrvoTCPServerThread* conexao) {
          return conexao->TCPBlockSocket() == Conexao;
        })) {
      Conexao = nullptr;
      return;
    }
    // A stop request ends the send at once: a client that does not read never holds the stop.
    if (Conexao->SendUnlessInterrupted(bytes, TcpServer->TimeOut())) return;
    falha = "ALERTA: Resposta não enviada para: " + Conexao->PeerAddress() + " (" +
            (Conexao->LastError() == orvo::net::kErrorInterrupted ? std::string("o monitor está sendo encerrado")
                                                                    : Conexao->LastErrorDesc()) +
            ")";
    // (Safe from this thread: the connection's own thread sees the end and frees the socket.)
    Conexao->Shutdown();
  }
  AdicionarAoPainel(falha);
}

void TfrmOrvoNfeMonitor::FecharConexao() {
  if (Conexao == nullptr || TcpServer == nullptr) return;
  std::lock_guard lock(TcpServer->ThreadListLock());
  for (const orvo::foundation::TOrvoTCPServerThread* conexao : TcpServer->ThreadList()) {
    if (conexao->TCPBlockSocket() == Conexao) {
      // Safe from this thread: the connection's own thread sees the end and frees the socket.
      Conexao->Shutdown();
      return;
    }
  }
  Conexao = nullptr;
}

void TfrmOrvoNfeMonitor::AdicionarEnderecosTCP() {
  AdicionarAoPainel("Endereço: " + NomeDaMaquina() + "   " + EnderecosLocais());
  AdicionarAoPainel("Porta: [" + TcpServer->Port() + "]");
}

}  // namespace orvo::monitor
