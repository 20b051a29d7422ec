// monitor/core/espera_dispositivo.h — the console's device actions (the fiscal printer's
// readings and cancellations, the card-payment test) run on a thread of their own while the main
// loop goes on serving the command intake and the console, so that a printer or payment manager
// that takes its time (or never answers) leaves the monitor answering. One device action runs at a
// time; what the work has to tell the shell (log lines, the answer pane) is handed to the loop
// thread, the only one that touches the shell.
#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "monitor/core/event_loop.h"

namespace orvo::monitor {

// The refusal of a device action asked for while another one runs.
inline constexpr const char* kMsgDispositivoOcupado =
    "Dispositivo ocupado com outra operação: aguarde o fim dela e tente novamente.";

class TEsperaDeDispositivo {
 public:
  // On the loop thread: runs the work on its own thread and serves the loop until it ends; an
  // exception of the work is raised again here. Refused (kMsgDispositivoOcupado) while another
  // device action runs. A stop of the monitor during the wait ends the device's waits at once.
  void Executar(TEventLoop& loop, const std::function<void()>& trabalho);
  // Whether a device action is running.
  bool Ocupado() const;
  // Runs `f` on the loop thread: at once when called there (or when no action runs), else at the
  // loop's next pass.
  void NoLaco(std::function<void()> f);
  // On the loop thread: runs `f` once the running device action is over, on the loop, before
  // `Executar` returns (so before anything else the loop serves); at once when none runs.
  void AoTerminar(std::function<void()> f);

 private:
  void Descarregar();

  mutable std::mutex FMutex;  // guards FOcupado, FThread and FPendentes
  bool FOcupado = false;
  std::thread::id FThread;
  std::vector<std::function<void()>> FPendentes;
  std::vector<std::function<void()>> FAoTerminar;  // loop thread only
};

}  // namespace orvo::monitor
