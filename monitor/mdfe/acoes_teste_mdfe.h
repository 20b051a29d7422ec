// monitor/mdfe/acoes_teste_mdfe.h — the console's test actions of the MDF-e component: status,
// query, validation, cancellation, DAMDFE print and send of an MDF-e file of the server.
#pragma once
#include "monitor/core/acoes_teste.h"

namespace orvo::monitor {

// Appends the MDF-e actions (panel "pComandos") to the monitor's list, in the order of their buttons.
void AdicionarAcoesTesteMDFe(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
