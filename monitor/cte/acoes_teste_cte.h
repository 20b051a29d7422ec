// monitor/cte/acoes_teste_cte.h — the console's test actions of the CT-e component: status,
// batch send, DACTE print, voiding, cancellation and query of a CT-e file of the server.
#pragma once
#include "monitor/core/acoes_teste.h"

namespace orvo::monitor {

// Appends the CT-e actions (panel "pComandos") to the monitor's list, in the order of their buttons.
void AdicionarAcoesTesteCTe(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
