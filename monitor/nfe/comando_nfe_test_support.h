// monitor/nfe/comando_nfe_test_support.h — what the tests of the NF-e commands share.
#pragma once
#include <exception>
#include <string>

#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/comando_nfe.h"

namespace orvo::monitor {

// The main window with the NFE handler registered (its part and its commands), as the program
// has it.
class TMonitorComNFe : public TfrmOrvoNfeMonitor {
 public:
  explicit TMonitorComNFe(TEventLoop& loop) : TfrmOrvoNfeMonitor(loop) { RegistrarComandoNFe(*this); }
};

}  // namespace orvo::monitor

namespace orvo::monitor::teste {

// Parses the text as the shell does and runs it through the dispatcher: "OK: " + the answer,
// or "ERRO: " + the message.
inline std::string ExecutarComoOShell(const std::string& texto, TfrmOrvoNfeMonitor& monitor) {
  TOrvoNFeCTeCmd cmd;
  cmd.SetComando(texto);
  try {
    ExecutarComandoNFe(cmd, monitor);
  } catch (const std::exception& e) {
    return "ERRO: " + std::string(e.what());
  }
  return "OK: " + cmd.Resposta();
}

}  // namespace orvo::monitor::teste
