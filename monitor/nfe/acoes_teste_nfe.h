// monitor/nfe/acoes_teste_nfe.h — the console's test actions of the NF-e component (status,
// query, cancellation, voiding, send, DANFE and NFC-e receipt print) and of the monthly
// fiscal archive (output-book previews, manual and test dispatch, the log grid).
#pragma once
#include "monitor/core/acoes_teste.h"

namespace orvo::monitor {

// Appends the NF-e actions (panel "pComandos") and the archive's actions (panel
// "pWebservices") to the monitor's list, in the order of their buttons.
void AdicionarAcoesTesteNFe(TfrmOrvoNfeMonitor& monitor);

// The archive's log grid as a table: id, month, date and time, description and status of
// every row of table `log`, newest first. The page reloads it when it opens "Configurar Web
// Services"; "Recarregar LOG" and "Testar Envio" return it.
TResultadoAcao CarregarLogNFP(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
