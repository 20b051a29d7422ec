// monitor/nfse/comando_nfse_anterior.h — the NFSE commands on the older NFS-e component: the
// query of a sent batch ("consultar") and the create-and-send of an RPS ("criarenviar" with
// UsarPadraoNac off), synchronous or asynchronous, with their answer blocks and the printing after
// a success. Parameters count from 0.
#pragma once

#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// "consultar": the issuer from the consult form (parameter 0), the situation of the batch of the
// protocol (parameter 1) and number (parameter 2), both trimmed; when processed ("4") the batch
// itself, the success block and the printing. A batch not processed yet answers "OK: " (its
// protocol goes to the log). Every failure is a failure block ("999").
void ConsultarNFSeAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// "criarenviar" on the older component (the window configured already): the RPS form (parameter 0)
// read with the batch number (parameter 1), its failures raised as they came; then the synchronous
// send (`MetodoEnvio` 0) or the batch send with its situation and batch queries.
void CriarEnviarNFSeAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
