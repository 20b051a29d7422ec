// monitor/mdfe/comando_mdfe.h — the handler of the object "MDFE": the routing of a command's
// method to its operation on the main window's MDF-e component, with the document, sending and
// query commands (status, validation, signing, situation query, sending a file, the receipt
// query, creating from the handler's INI form, with or without sending, and the batch folders),
// the cancellation and closing events, the DAMDFE's print, PDF and e-mail, the run-time
// settings, the file helpers and the general commands. Parameters count from 0.
#pragma once

#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Runs the command and leaves its answer in `Resposta` (the shell writes "OK: " before it). A
// method outside the handler's table raises "Comando inválido (" + the whole command text +
// ")". The working folder is the same afterwards.
void ProcessarComandoMDFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// The program's one call (monitor/main.cpp): attaches the MDFE part of the window (the MDF-e
// component, monitor_mdfe.h) and registers ProcessarComandoMDFe for the object "MDFE".
void RegistrarComandoMDFe(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
