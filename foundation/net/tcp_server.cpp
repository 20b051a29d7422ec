#include "foundation/net/tcp_server.h"

#include <pthread.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <thread>

#include "foundation/util_bytes.h"
#include "platform/net/socket_error.h"
#include "platform/net/tcp_socket.h"
#include "platform/rtl/main_loop.h"

namespace orvo::foundation {
namespace {

constexpr const char* kDesativar = "TOrvoTCPServer.Desativar";

std::string NumeroInexistente(int32_t numero) {
  return "Numero de conexão inexistente: " + std::to_string(numero);
}

}  // namespace

// The listening thread: lives from the server's first activation to its destruction, sleeping
// while the server is inactive (a server never activated runs no thread). The listening socket
// is shared with the thread so that Ativar can put a new one in place while the thread still
// returns from a wait on the old one.
struct TOrvoTCPServer::Daemon {
  explicit Daemon(TOrvoTCPServer& s) : server(s) {
    thread = std::thread([this] { Run(); });
    pthread_setname_np(thread.native_handle(), "tcp-escuta");
  }

  ~Daemon() { Stop(); }

  // Ends the thread and waits for it.
  void Stop() {
    {
      std::lock_guard lock(mutex);
      terminated = true;
      if (socket) socket->Shutdown();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  void Enable(std::shared_ptr<net::TcpSocket> listening) {
    {
      std::lock_guard lock(mutex);
      socket = std::move(listening);
      enabled = true;
    }
    wake.notify_all();
  }

  // Stops listening: the socket is closed and the thread goes back to sleep.
  void Disable() {
    {
      std::lock_guard lock(mutex);
      enabled = false;
      if (socket) socket->Shutdown();
    }
    wake.notify_all();
  }

  bool Enabled() {
    std::lock_guard lock(mutex);
    return enabled;
  }

  void Run() {
    for (;;) {
      std::shared_ptr<net::TcpSocket> listening;
      {
        std::unique_lock lock(mutex);
        if (terminated) break;
        if (enabled && !(socket && socket->IsOpen())) enabled = false;
        if (!enabled) {
          wake.wait(lock, [&] { return terminated || enabled; });
          continue;
        }
        listening = socket;
      }
      net::TcpSocket accepted = listening->Accept(server.WaitInterval());
      if (accepted.IsOpen()) {
        bool still;
        {
          std::lock_guard lock(mutex);
          still = enabled && !terminated && listening == socket;
        }
        if (still) server.Accepted(std::make_unique<net::TcpSocket>(std::move(accepted)));
      } else if (listening->LastError() != 0 && listening->LastError() != net::kErrorTimedOut) {
        // A failing accept (out of descriptors...) is not retried in a tight loop.
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(server.WaitInterval()),
                      [&] { return terminated || !enabled; });
      }
    }
    std::lock_guard lock(mutex);
    ended = true;
  }

  bool Ended() {
    std::lock_guard lock(mutex);
    return ended;
  }

  TOrvoTCPServer& server;
  std::mutex mutex;
  std::condition_variable wake;
  bool enabled = false;
  bool terminated = false;
  bool ended = false;
  std::shared_ptr<net::TcpSocket> socket;
  std::thread thread;
};

// ---- Connection thread ----------------------------------------------------------------

TOrvoTCPServerThread::TOrvoTCPServerThread(TOrvoTCPServer& server, std::unique_ptr<net::TcpSocket> socket)
    : FServer(server), FSocket(std::move(socket)) {}

TOrvoTCPServerThread::~TOrvoTCPServerThread() = default;

bool TOrvoTCPServerThread::Active() const {
  return !FTerminated && FSocket->IsOpen() && FSocket->LastError() == 0;
}

int32_t TOrvoTCPServerThread::CheckStop() const {
  if (FTerminated) return kFimPedidoDeParada;
  if (!FSocket->IsOpen()) return kFimSocketFechado;
  if (!FServer.FDaemon) return kFimDesativarConexao;
  if (FServer.FDaemon->Ended()) return kFimEscutaEncerrada;
  if (!FServer.FDaemon->Enabled()) return kFimEscutaDesativada;
  return 0;
}

void TOrvoTCPServerThread::Send() {
  FSocket->Send(FEnviar, FServer.TimeOut());
  FErro = FSocket->LastError();
  // Sent once: a handler that answers nothing sends nothing.
  FEnviar.clear();
}

void TOrvoTCPServerThread::Execute() {
  TOrvoTCPServer& server = FServer;
  try {
    server.EventStep([&] {
      {
        std::lock_guard lock(server.FListLock);
        server.FThreadList.push_back(this);
      }
      FEnviar.clear();
      if (server.OnConecta) server.OnConecta(FSocket.get(), FEnviar);
    });
    if (!FEnviar.empty()) Send();

    while (FErro == 0) {
      if (int32_t stop = CheckStop()) {
        FErro = stop;
        break;
      }
      if (!FSocket->WaitReadable(server.WaitInterval()) || FTerminated) continue;
      FRecebido = FSocket->RecvTerminated(server.StrTerminador(), server.TimeOut(), server.TamanhoMaximo());
      FErro = FSocket->LastError();
      if (FErro != 0) break;
      if (server.OnRecebeDados) {
        server.EventStep([&] {
          FEnviar.clear();
          server.OnRecebeDados(FSocket.get(), FRecebido, FEnviar);
        });
      }
      if (!FTerminated && !FEnviar.empty()) Send();
    }
  } catch (...) {
    // A handler that failed ends its connection as if told to stop.
    if (FErro == 0) FErro = kFimPedidoDeParada;
  }
  FTerminated = true;

  bool report = server.FDaemon && !server.FDaemon->Ended() && !server.FDestroying;
  auto leave = [&] {
    {
      std::lock_guard lock(server.FListLock);
      auto& list = server.FThreadList;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (report && server.OnDesConecta)
      server.OnDesConecta(FSocket.get(), FErro, net::SocketErrorDescription(FErro));
  };
  try {
    if (report) {
      server.EventStep(leave);
    } else {
      leave();
    }
  } catch (...) {
    // The handler's failure does not keep the connection open.
    std::lock_guard lock(server.FListLock);
    auto& list = server.FThreadList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  FSocket->Close();
}

// ---- Server ---------------------------------------------------------------------------

TOrvoTCPServer::TOrvoTCPServer(TOrvoComponent* AOwner) : TOrvoComponent(AOwner) {}

TOrvoTCPServer::~TOrvoTCPServer() {
  FDestroying = true;
  Desativar();
  Terminar(-1);
  if (FDaemon) FDaemon->Stop();
  // Connection threads still finishing may be waiting for the main thread to run an event.
  for (;;) {
    {
      std::lock_guard lock(FLiveLock);
      if (FLiveThreads == 0) break;
    }
    if (rtl::IsMainThread()) {
      rtl::ProcessMainThreadCalls();
      rtl::WaitForMainThreadCalls(std::chrono::milliseconds(5));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The last thread released the lock after its final touch of the server.
  std::lock_guard lock(FLiveLock);
  FDaemon.reset();
}

void TOrvoTCPServer::CheckInactive() const {
  if (FAtivo) throw std::runtime_error("Não é possível modificar as propriedades com o componente Ativo");
}

void TOrvoTCPServer::SetIP(const std::string& Value) {
  CheckInactive();
  FIP = Value;
}

void TOrvoTCPServer::SetPort(const std::string& Value) {
  if (Value == FPort) return;
  CheckInactive();
  FPort = Value;
}

void TOrvoTCPServer::SetWaitInterval(int32_t Value) { FWaitInterval = std::clamp<int32_t>(Value, 10, 5000); }

void TOrvoTCPServer::SetTerminador(const std::string& Value) {
  if (Value == FTerminador) return;
  CheckInactive();
  FTerminador = Value;
  FStrTerminador = LerCodigosAntesDoRotulo(Value);
  if (FStrTerminador.empty() && !Value.empty()) {
    FStrTerminador = TextoParaAnsi(Value);
    FTerminador = EscreverCodigosDeCaracteres(FStrTerminador);
  }
}

void TOrvoTCPServer::SetAtivo(bool Value) {
  if (Value)
    Ativar();
  else
    Desativar();
}

void TOrvoTCPServer::Ativar() {
  if (FAtivo) return;
  auto listening = std::make_shared<net::TcpSocket>();
  uint16_t port = 0;
  auto [end, ec] = std::from_chars(FPort.data(), FPort.data() + FPort.size(), port);
  bool portOk = ec == std::errc() && end == FPort.data() + FPort.size();
  int error = net::kErrorInvalidArgument;
  std::string desc = net::SocketErrorDescription(error);
  if (portOk) {
    if (listening->Bind(FIP, port)) {
      if (!FDaemon) FDaemon = std::make_unique<Daemon>(*this);
      FDaemon->Enable(std::move(listening));
      FAtivo = true;
      return;
    }
    error = listening->LastError();
    desc = listening->LastErrorDesc();
  }
  if (FDaemon) FDaemon->Disable();
  throw std::runtime_error("Erro: " + std::to_string(error) + " - " + desc + "\r\n" +
                           "Não foi possível criar serviço na porta: " + FPort);
}

void TOrvoTCPServer::Desativar() {
  if (!FAtivo) return;
  bool events = !FDestroying && OnDesConecta;
  {
    // Each connection is told to stop before the listening stops, so that its own end code is
    // "told to stop" (a connection thread checking between the two would otherwise end as
    // "the server stopped listening"); holding the list keeps its report behind the server's.
    std::lock_guard lock(FListLock);
    for (auto* t : FThreadList) t->Terminate();
    if (FDaemon) FDaemon->Disable();
    FAtivo = false;
    if (events)
      for (auto it = FThreadList.rbegin(); it != FThreadList.rend(); ++it)
        OnDesConecta((*it)->TCPBlockSocket(), kFimDesativarConexao, kDesativar);
    FThreadList.clear();
  }
  if (events) OnDesConecta(nullptr, kFimDesativarServidor, kDesativar);
}

void TOrvoTCPServer::EnviarString(const std::string& AString, int32_t NumConexao) {
  if (!FAtivo) throw std::runtime_error("Componente OrvoTCPServer não está ATIVO");
  std::lock_guard lock(FListLock);
  if (NumConexao < 0) {
    for (auto* t : FThreadList) t->TCPBlockSocket()->Send(AString, TimeOut());
    return;
  }
  if (NumConexao >= static_cast<int32_t>(FThreadList.size())) throw std::runtime_error(NumeroInexistente(NumConexao));
  FThreadList[NumConexao]->TCPBlockSocket()->Send(AString, TimeOut());
}

void TOrvoTCPServer::Terminar(int32_t NumConexao) {
  std::lock_guard lock(FListLock);
  // Told first, so that the wait the closing wakes sees why it woke.
  auto stop = [](TOrvoTCPServerThread* t) {
    t->Terminate();
    t->TCPBlockSocket()->Shutdown();
  };
  if (NumConexao < 0) {
    for (auto* t : FThreadList) stop(t);
    return;
  }
  if (NumConexao >= static_cast<int32_t>(FThreadList.size())) throw std::runtime_error(NumeroInexistente(NumConexao));
  stop(FThreadList[NumConexao]);
}

int32_t TOrvoTCPServer::ConnectionCount() {
  std::lock_guard lock(FListLock);
  return static_cast<int32_t>(FThreadList.size());
}

net::TcpSocket* TOrvoTCPServer::TCPBlockSocket() {
  if (!FDaemon) return nullptr;
  std::lock_guard lock(FDaemon->mutex);
  return FDaemon->socket.get();
}

void TOrvoTCPServer::EventStep(const std::function<void()>& step) {
  if (FUsaSynchronize)
    rtl::RunOnMainThread(step);
  else
    step();
}

void TOrvoTCPServer::Accepted(std::unique_ptr<net::TcpSocket> socket) {
  {
    std::lock_guard lock(FLiveLock);
    ++FLiveThreads;
  }
  auto connection = std::make_unique<TOrvoTCPServerThread>(*this, std::move(socket));
  std::thread([this, self = std::move(connection)]() mutable {
    self->Execute();
    self.reset();
    ThreadEnded();
  }).detach();
}

void TOrvoTCPServer::ThreadEnded() {
  std::lock_guard lock(FLiveLock);
  --FLiveThreads;
}

}  // namespace orvo::foundation
