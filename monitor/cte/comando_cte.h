// monitor/cte/comando_cte.h — the handler of the object "CTE": the routing of a command's method
// to its operation on the main window's CT-e component (status, cancellation, DACTE printing,
// sending a ready CT-e or one built from the CT-e INI form, the run-time settings) and the
// monitor's general commands. Parameters count from 0.
#pragma once

#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Runs the command and leaves its answer in `Resposta` (the shell writes "OK: " before it). A
// method outside the handler's table raises "Comando inválido (" + the whole command text + ")".
// The working folder is the same afterwards.
void ProcessarComandoCTe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// The program's one call (monitor/main.cpp): attaches the CTE part of the window (the CT-e
// component and its DACTE, monitor_cte.h) and registers ProcessarComandoCTe for the object "CTE".
void RegistrarComandoCTe(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
