// monitor/core/espera_dispositivo.h — the console's device actions (the fiscal printer's
// readings and cancellations, the card-payment test) run on a thread of their own while the main
// loop goes on serving the command intake and the console, so that a printer or payment manager
// that takes its time (or never answers) leaves the monitor answering. One device action runs at a
// time; what the work has to tell the shell (log lines, the answer pane) is handed to the loop
// thread, the only one that touches the shell.
#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "monitor/core/event_loop.h"

namespace orvo::monitor {

// The refusal of a device action asked for while another one runs.
inline constexpr const char* kMsgDispositivoOcupado =
    "Dispositivo ocupado com outra operação: aguarde o fim dela e tente novamente.";

// How long, once the monitor is asked to stop, a work still running (a device action, a print)
// has to end after its waits were ended, before it is answered as interrupted and left behind.
inline constexpr std::chrono::seconds kTempoDeGracaNaParada{5};
// The answer of a device action left behind at the end of the run.
inline constexpr const char* kMsgDispositivoInterrompido =
    "Espera pelo dispositivo interrompida: o monitor está sendo encerrado";

// A work was left behind at the end of the run, still inside a call that did not hear the stop:
// the program then ends without running the end code of what that call may be using.
void MarcarTrabalhoPreso();
bool TrabalhoPreso();

class TEsperaDeDispositivo {
 public:
  // On the loop thread: runs the work on its own thread and serves the loop until it ends; an
  // exception of the work is raised again here. Refused (kMsgDispositivoOcupado) while another
  // device action runs. A stop of the monitor during the wait ends the device's waits at once; a
  // work that does not end within kTempoDeGracaNaParada after it is left behind, and this raises
  // kMsgDispositivoInterrompido.
  void Executar(TEventLoop& loop, const std::function<void()>& trabalho);
  // Whether a device action is running.
  bool Ocupado() const;
  // Runs `f` on the loop thread: at once when called there (or when no action runs), else at the
  // loop's next pass.
  void NoLaco(std::function<void()> f);

 private:
  void Descarregar();

  mutable std::mutex FMutex;  // guards FOcupado, FThread, FAbandonado and FPendentes
  bool FOcupado = false;
  std::thread::id FThread;
  std::thread::id FAbandonado;  // the thread of a work left behind at the end of the run
  std::vector<std::function<void()>> FPendentes;
};

}  // namespace orvo::monitor
