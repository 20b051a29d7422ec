// monitor/core/espera_dispositivo.cpp
#include "monitor/core/espera_dispositivo.h"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/net/wait_interrupt.h"

namespace orvo::monitor {

bool TEsperaDeDispositivo::Ocupado() const {
  std::lock_guard lock(FMutex);
  return FOcupado;
}

void TEsperaDeDispositivo::NoLaco(std::function<void()> f) {
  {
    std::lock_guard lock(FMutex);
    if (FAbandonado != std::thread::id() && std::this_thread::get_id() == FAbandonado) return;
    if (FOcupado && std::this_thread::get_id() == FThread) {
      FPendentes.push_back(std::move(f));
      return;
    }
  }
  f();
}

void TEsperaDeDispositivo::Descarregar() {
  std::vector<std::function<void()>> pendentes;
  {
    std::lock_guard lock(FMutex);
    pendentes.swap(FPendentes);
  }
  for (auto& f : pendentes) f();
}

namespace {
std::atomic<bool> g_trabalho_preso{false};
}  // namespace

void MarcarTrabalhoPreso() { g_trabalho_preso = true; }
bool TrabalhoPreso() { return g_trabalho_preso; }

void TEsperaDeDispositivo::Executar(TEventLoop& loop, const std::function<void()>& trabalho) {
  {
    std::lock_guard lock(FMutex);
    if (FOcupado) throw std::runtime_error(kMsgDispositivoOcupado);
    FOcupado = true;
  }
  // Shared with the device's thread, which may outlive this call when it is left behind.
  struct TEstado {
    std::function<void()> trabalho;
    std::atomic<bool> terminou{false};
    std::exception_ptr falha;
  };
  auto estado = std::make_shared<TEstado>();
  estado->trabalho = trabalho;
  std::thread executor([this, estado] {
    {
      std::lock_guard lock(FMutex);
      FThread = std::this_thread::get_id();
    }
    try {
      estado->trabalho();
    } catch (...) {
      estado->falha = std::current_exception();
    }
    estado->terminou = true;
  });
  std::optional<std::chrono::steady_clock::time_point> limite;
  bool abandonado = false;
  loop.RunUntil([&] {
    Descarregar();
    // The monitor is ending: the device's waits end now rather than at their time-outs, and a
    // call that does not hear it is not waited for past the grace time.
    if (loop.Terminated()) {
      net::InterruptWaits();
      if (!limite) limite = std::chrono::steady_clock::now() + kTempoDeGracaNaParada;
      if (!estado->terminou && std::chrono::steady_clock::now() >= *limite) abandonado = true;
    }
    return abandonado || estado->terminou.load();
  });
  if (abandonado) {
    MarcarTrabalhoPreso();
    executor.detach();
    {
      std::lock_guard lock(FMutex);
      FOcupado = false;
      // What the thread left behind still hands to the loop is dropped: the shell is ending.
      FAbandonado = FThread;
      FThread = {};
      FPendentes.clear();
    }
    throw std::runtime_error(kMsgDispositivoInterrompido);
  }
  executor.join();
  {
    std::lock_guard lock(FMutex);
    FOcupado = false;
    FThread = {};
  }
  Descarregar();
  if (estado->falha) std::rethrow_exception(estado->falha);
}

}  // namespace orvo::monitor
