#include "monitor/core/comandos_gerais.h"

#include <string_view>

#include "monitor/core/nfe_monitor.h"

namespace orvo::monitor {

bool EhPalavraDeEncerramento(const std::string& metodo) {
  constexpr std::string_view kPalavras = "|exit|bye|fim|sair|";
  return kPalavras.find("|" + metodo + "|") != std::string_view::npos;
}

bool ExecutarComandoGeral(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string& m = cmd.Metodo();
  if (m == "restaurar") {
    monitor.Restaurar1Click();
    cmd.SetResposta("");
  } else if (m == "ocultar") {
    monitor.Ocultar1Click();
    cmd.SetResposta("");
  } else if (m == "encerrarmonitor") {
    monitor.Encerrar();
    cmd.SetResposta("");
  } else if (m == "ativo") {
    cmd.SetResposta("Ativo");
  } else if (m == "versao") {
    cmd.SetResposta("0.9.03.2");
  } else if (m == "versaonome") {
    cmd.SetResposta("CAPICOM");
  } else if (EhPalavraDeEncerramento(m)) {
    monitor.mCmd.Clear();
    monitor.FecharConexao();
    cmd.SetResposta("Obrigado por usar o OrvoNFeMonitor");
  } else {
    return false;
  }
  return true;
}

}  // namespace orvo::monitor
