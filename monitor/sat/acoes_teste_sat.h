// monitor/sat/acoes_teste_sat.h — the console's test actions of the SAT component: the receipt of
// a CF-e file of the server, and the cancellation of that sale.
#pragma once
#include "monitor/core/acoes_teste.h"

namespace orvo::monitor {

// Appends the SAT actions (panel "pComandos") to the monitor's list, in the order of their buttons.
void AdicionarAcoesTesteSAT(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
