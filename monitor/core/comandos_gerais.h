// monitor/core/comandos_gerais.h — the general commands of the monitor, given under the
// NFE object: liveness and version probes, the closing words and the end of the monitor.
#pragma once
#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Runs the command when its method is a general command and answers true; false for any
// other method. "encerrarmonitor" answers empty and ends the monitor once that answer is
// written.
bool ExecutarComandoGeral(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
