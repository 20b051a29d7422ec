// foundation/net/tcp_server.h — the TCP command server: one listening thread accepts
// connections and starts one thread per connection; each connection thread reads messages
// (up to a terminator, or whatever arrives) and hands them to the owner through events,
// whose answer text it sends back. The owner can also push a text to one or all connections
// and close them.
//
// The server listens on 127.0.0.1 unless told otherwise: the command channel drives the
// whole monitor, so reaching it from other machines is a deliberate setting (`IP`).
//
// Events run on the main thread (rtl::RunOnMainThread) while `UsaSynchronize` is set, so
// the main thread must run its posted calls; otherwise they run on the connection threads.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/base.h"

namespace orvo::net {
class TcpSocket;
}

namespace orvo::foundation {

// A connection was accepted; `Enviar` (empty on entry) is sent to it when not empty.
using TOrvoTCPServerConecta = std::function<void(net::TcpSocket* TCPBlockSocket, std::string& Enviar)>;
// A message arrived (without its terminator); `Enviar` (empty on entry) is the answer.
using TOrvoTCPServerRecive =
    std::function<void(net::TcpSocket* TCPBlockSocket, const std::string& Recebido, std::string& Enviar)>;
// A connection ended (`Erro` is its end code) or the server stopped (no socket, -6).
using TOrvoTCPServerDesConecta =
    std::function<void(net::TcpSocket* TCPBlockSocket, int32_t Erro, const std::string& ErroDesc)>;

// End codes of a connection, below the socket errors (which are above 0).
inline constexpr int32_t kFimPedidoDeParada = -1;       // told to stop (Desativar, Terminar, shutdown)
inline constexpr int32_t kFimSocketFechado = -2;        // its socket was closed on this side
inline constexpr int32_t kFimEscutaDesativada = -3;     // the server stopped listening
inline constexpr int32_t kFimEscutaEncerrada = -4;      // the listening thread has ended
inline constexpr int32_t kFimDesativarConexao = -5;     // Desativar, for each open connection
inline constexpr int32_t kFimDesativarServidor = -6;    // Desativar, once after the connections

class TOrvoTCPServer;

// The thread of one connection. It lives from the accept to its end code and frees itself.
class TOrvoTCPServerThread {
 public:
  // Made by the server for each accepted connection.
  TOrvoTCPServerThread(TOrvoTCPServer& server, std::unique_ptr<net::TcpSocket> socket);
  ~TOrvoTCPServerThread();
  TOrvoTCPServerThread(const TOrvoTCPServerThread&) = delete;
  TOrvoTCPServerThread& operator=(const TOrvoTCPServerThread&) = delete;

  net::TcpSocket* TCPBlockSocket() const { return FSocket.get(); }
  // The end code: 0 while the connection runs.
  int32_t Erro() const { return FErro.load(); }
  // Not told to stop and its socket open without an error.
  bool Active() const;
  // Tells the thread to stop at its next check.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated.load(); }

 private:
  friend class TOrvoTCPServer;
  void Execute();
  int32_t CheckStop() const;
  void Send();

  TOrvoTCPServer& FServer;
  std::unique_ptr<net::TcpSocket> FSocket;
  std::atomic<bool> FTerminated{false};
  std::atomic<int32_t> FErro{0};
  std::string FRecebido;
  std::string FEnviar;
};

class TOrvoTCPServer : public TOrvoComponent {
 public:
  explicit TOrvoTCPServer(TOrvoComponent* AOwner = nullptr);
  // Drops the disconnection event, deactivates, stops the listening thread and waits for
  // every connection thread to end.
  ~TOrvoTCPServer() override;

  // Address and port to listen on; changing them while active raises.
  const std::string& IP() const { return FIP; }
  void SetIP(const std::string& Value);
  const std::string& Port() const { return FPort; }
  void SetPort(const std::string& Value);

  // Milliseconds allowed to receive one message once data is waiting.
  int32_t TimeOut() const { return FTimeOut.load(); }
  void SetTimeOut(int32_t Value) { FTimeOut = Value; }
  // How long each thread waits for activity before looking at its stop conditions; held to
  // 10 ... 5000.
  int32_t WaitInterval() const { return FWaitInterval.load(); }
  void SetWaitInterval(int32_t Value);

  // The message terminator as character codes ("#13,#10 | CR LF"); empty takes whatever
  // arrives. A text that reads as no codes is its own (ANSI) bytes and is rewritten as
  // their codes. Changing it while active raises.
  const std::string& Terminador() const { return FTerminador; }
  void SetTerminador(const std::string& Value);
  // The terminator bytes.
  const std::string& StrTerminador() const { return FStrTerminador; }

  // The longest message taken: a connection whose message grows past it without its
  // terminator ends with the socket's "no buffer space" error, its message not handed over.
  // No limit at first.
  size_t TamanhoMaximo() const { return FTamanhoMaximo.load(); }
  void SetTamanhoMaximo(size_t Value) { FTamanhoMaximo = Value; }

  // Run the events on the main thread (the initial setting) rather than on the
  // connection threads.
  bool UsaSynchronize() const { return FUsaSynchronize.load(); }
  void SetUsaSynchronize(bool Value) { FUsaSynchronize = Value; }

  // Set these before activating.
  TOrvoTCPServerConecta OnConecta;
  TOrvoTCPServerRecive OnRecebeDados;
  TOrvoTCPServerDesConecta OnDesConecta;

  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool Value);
  // Binds and listens; raises when the address or port cannot be used.
  void Ativar();
  // Stops listening and tells every connection to stop (see the end codes).
  void Desativar();

  // Sends the bytes to the connection numbered `NumConexao` (its place in ThreadList), or
  // to every connection when it is below 0. Raises while inactive or for a number out of range.
  void EnviarString(const std::string& AString, int32_t NumConexao = -1);
  // Closes the connection numbered `NumConexao` (every one when below 0) and tells its
  // thread to stop; works whether or not the server is active.
  void Terminar(int32_t NumConexao = -1);

  // The live connections in order of arrival, and its lock. Hold the lock while walking it.
  std::recursive_mutex& ThreadListLock() { return FListLock; }
  const std::vector<TOrvoTCPServerThread*>& ThreadList() const { return FThreadList; }
  int32_t ConnectionCount();

  // The listening socket (none before the first activation). Its port tells which port a
  // server asked to listen on port "0" got.
  net::TcpSocket* TCPBlockSocket();

 private:
  friend class TOrvoTCPServerThread;
  struct Daemon;

  void CheckInactive() const;
  // Runs an event step on the main thread or on the calling thread, per UsaSynchronize.
  void EventStep(const std::function<void()>& step);
  void Accepted(std::unique_ptr<net::TcpSocket> socket);
  void ThreadEnded();

  std::string FIP = "127.0.0.1";
  std::string FPort = "0";
  std::atomic<int32_t> FTimeOut{5000};
  std::atomic<int32_t> FWaitInterval{200};
  std::atomic<size_t> FTamanhoMaximo{SIZE_MAX};
  std::string FTerminador;
  std::string FStrTerminador;
  std::atomic<bool> FUsaSynchronize{true};
  bool FAtivo = false;
  std::atomic<bool> FDestroying{false};

  std::recursive_mutex FListLock;
  std::vector<TOrvoTCPServerThread*> FThreadList;

  // Connection threads still running, waited for by the destructor.
  std::mutex FLiveLock;
  int FLiveThreads = 0;

  std::unique_ptr<Daemon> FDaemon;
};

}  // namespace orvo::foundation
