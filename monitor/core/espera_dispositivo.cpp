// monitor/core/espera_dispositivo.cpp
#include "monitor/core/espera_dispositivo.h"

#include <atomic>
#include <exception>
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
    if (FOcupado && std::this_thread::get_id() == FThread) {
      FPendentes.push_back(std::move(f));
      return;
    }
  }
  f();
}

void TEsperaDeDispositivo::AoTerminar(std::function<void()> f) {
  if (Ocupado())
    FAoTerminar.push_back(std::move(f));
  else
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

void TEsperaDeDispositivo::Executar(TEventLoop& loop, const std::function<void()>& trabalho) {
  {
    std::lock_guard lock(FMutex);
    if (FOcupado) throw std::runtime_error(kMsgDispositivoOcupado);
    FOcupado = true;
  }
  std::atomic<bool> terminou{false};
  std::exception_ptr falha;
  std::thread executor([&] {
    {
      std::lock_guard lock(FMutex);
      FThread = std::this_thread::get_id();
    }
    try {
      trabalho();
    } catch (...) {
      falha = std::current_exception();
    }
    terminou = true;
  });
  loop.RunUntil([&] {
    Descarregar();
    // The monitor is ending: the device's waits end now rather than at their time-outs.
    if (loop.Terminated()) net::InterruptWaits();
    return terminou.load();
  });
  executor.join();
  {
    std::lock_guard lock(FMutex);
    FOcupado = false;
    FThread = {};
  }
  Descarregar();
  std::vector<std::function<void()>> ao_terminar;
  ao_terminar.swap(FAoTerminar);
  for (auto& f : ao_terminar) f();
  if (falha) std::rethrow_exception(falha);
}

}  // namespace orvo::monitor
