#include "monitor/core/saida_console.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace orvo::monitor {

TSaidaDoConsole::TSaidaDoConsole(int fd, size_t limite) : FFd(fd), FLimite(limite) {
  try {
    FThread = std::thread([this] { Escritor(); });
  } catch (const std::system_error&) {
    // No thread to be had (the system's limit): the lines are written as they come.
    FSemEscritor = true;
  }
}

TSaidaDoConsole::~TSaidaDoConsole() {
  if (FSemEscritor) return;
  {
    std::lock_guard<std::mutex> trava(FTrava);
    FFim = true;
  }
  FHaLinhas.notify_all();
  // A writer still in a write() the output does not take is never waited for.
  bool ocioso = false;
  {
    std::lock_guard<std::mutex> trava(FTrava);
    ocioso = !FEscrevendo;
  }
  if (ocioso)
    FThread.join();
  else
    FThread.detach();
}

void TSaidaDoConsole::Escrever(const std::string& linha) {
  if (FSemEscritor) {
    const std::string texto = linha + "\n";
    for (size_t feito = 0; feito < texto.size();) {
      const ssize_t n = ::write(FFd, texto.data() + feito, texto.size() - feito);
      if (n > 0)
        feito += static_cast<size_t>(n);
      else if (n < 0 && errno == EINTR)
        continue;
      else
        break;
    }
    return;
  }
  {
    std::lock_guard<std::mutex> trava(FTrava);
    if (FFechada) return;
    if (FBytes + linha.size() + 1 > FLimite) {
      ++FOmitidas;
      return;
    }
    if (FOmitidas > 0) {
      // The output takes lines again: what it missed is said before the next line.
      std::string nota = "(" + std::to_string(FOmitidas) +
                         (FOmitidas == 1 ? " linha do console omitida" : " linhas do console omitidas") +
                         ": a saída do monitor não estava sendo lida)\n";
      FBytes += nota.size();
      FFila.push_back(std::move(nota));
      FOmitidas = 0;
    }
    FFila.push_back(linha + "\n");
    FBytes += linha.size() + 1;
  }
  FHaLinhas.notify_one();
}

bool TSaidaDoConsole::Esvaziar(std::chrono::milliseconds prazo) {
  if (FSemEscritor) return true;
  std::unique_lock<std::mutex> trava(FTrava);
  return FEscrito.wait_for(trava, prazo, [&] { return FFechada || (FFila.empty() && !FEscrevendo); });
}

size_t TSaidaDoConsole::Omitidas() const {
  std::lock_guard<std::mutex> trava(FTrava);
  return FOmitidas;
}

void TSaidaDoConsole::Escritor() {
  // A reader that has gone makes write() fail with EPIPE here; the signal it raises is held in
  // this thread alone, so it never ends the monitor.
  pthread_setname_np(pthread_self(), "saida-console");
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::unique_lock<std::mutex> trava(FTrava);
  for (;;) {
    FHaLinhas.wait(trava, [&] { return FFim || !FFila.empty(); });
    if (FFila.empty()) return;
    // Every waiting line in one write.
    std::string bloco;
    while (!FFila.empty()) {
      bloco += FFila.front();
      FFila.pop_front();
    }
    FEscrevendo = true;
    trava.unlock();
    size_t feito = 0;
    bool fechada = false;
    while (feito < bloco.size()) {
      const ssize_t n = ::write(FFd, bloco.data() + feito, bloco.size() - feito);
      if (n > 0) {
        feito += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        fechada = true;  // EPIPE, a closed or bad descriptor: nothing more can be shown
        break;
      }
    }
    trava.lock();
    FEscrevendo = false;
    FBytes -= bloco.size() <= FBytes ? bloco.size() : FBytes;
    if (fechada) {
      FFechada = true;
      FFila.clear();
      FBytes = 0;
    }
    FEscrito.notify_all();
    if (FFechada) {
      // Nothing more is written; wait for the end.
      FHaLinhas.wait(trava, [&] { return FFim; });
      return;
    }
  }
}

TSaidaDoConsole& TSaidaDoConsole::Padrao() {
  static TSaidaDoConsole* const saida = new TSaidaDoConsole(STDOUT_FILENO);
  return *saida;
}

namespace {
std::atomic<bool> gErrosEmUso{false};
}  // namespace

TSaidaDoConsole& TSaidaDoConsole::Erros() {
  static TSaidaDoConsole* const saida = [] {
    gErrosEmUso = true;
    return new TSaidaDoConsole(STDERR_FILENO);
  }();
  return *saida;
}

bool TSaidaDoConsole::ErrosEmUso() { return gErrosEmUso; }

}  // namespace orvo::monitor
