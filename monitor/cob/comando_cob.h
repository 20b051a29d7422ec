// monitor/cob/comando_cob.h — the COB commands: bank slips read from the handler's INI into the
// window's slip component, then their PDF (slip or invoice layout) or their remittance file; and
// a free e-mail through the monitor's e-mail settings. The answer is written as it is (no
// "OK: "): the title sections of the INI, or "[Erro]" CR LF "Mensagem=" + the failure.
#pragma once

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;
class TOrvoNFeCTeCmd;

void ProcessarComandoBoleto(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// Attaches the handler's part (slip and print components) and routes the object "COB".
void RegistrarComandoCOB(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
