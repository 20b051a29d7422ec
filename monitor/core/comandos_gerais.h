// monitor/core/comandos_gerais.h — the general commands of the monitor, given under the
// NFE object: liveness and version probes, the closing words and the end of the monitor.
#pragma once
#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Whether the method is a closing word: found between two bars in "|exit|bye|fim|sair|", so
// "bye|fim" is one and "fi" is not.
bool EhPalavraDeEncerramento(const std::string& metodo);

// Runs the command when its method is a general command and answers true; false for any
// other method. "restaurar" and "ocultar" show and hide the monitor and answer empty;
// "encerrarmonitor" answers empty and ends the monitor once that answer is written; a
// closing word clears the command pane, closes the TCP client connection when one is held
// and thanks the caller.
bool ExecutarComandoGeral(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
