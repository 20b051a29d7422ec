#include "monitor/core/comandos_gerais.h"

#include "monitor/core/nfe_monitor.h"

namespace orvo::monitor {

bool ExecutarComandoGeral(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string& m = cmd.Metodo();
  if (m == "encerrarmonitor") {
    monitor.Encerrar();
    cmd.SetResposta("");
  } else if (m == "ativo") {
    cmd.SetResposta("Ativo");
  } else if (m == "versao") {
    cmd.SetResposta("0.9.03.2");
  } else if (m == "versaonome") {
    cmd.SetResposta("CAPICOM");
  } else if (m == "exit" || m == "bye" || m == "fim" || m == "sair") {
    monitor.mCmd.Clear();
    cmd.SetResposta("Obrigado por usar o OrvoNFeMonitor");
  } else {
    return false;
  }
  return true;
}

}  // namespace orvo::monitor
