// monitor/core/inicio_comando.cpp — the handlers' step before a command.
#include "monitor/core/inicio_comando.h"

#include "monitor/core/nfe_monitor.h"

namespace orvo::monitor {

void PrepararResposta(TfrmOrvoNfeMonitor& monitor, const TApagarArquivoComEspera& apagar) {
  monitor.mResp.Clear();
  apagar(monitor.ArqSaiTMP, 1000);
}

}  // namespace orvo::monitor
