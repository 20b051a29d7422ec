// monitor/cob/monitor_cob.h — the COB handler's part of the main window: the bank-slip component
// ("Boleto") and its print component ("Impresso") kept for the whole run, so the beneficiary,
// bank, account and print layout of one command carry over to the next.
#pragma once
#include <memory>

#include "boleto/boleto.h"
#include "boleto/reports/boleto_relatorio.h"
#include "monitor/core/parte_monitor.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

class TMonitorCOB : public TParteMonitor {
 public:
  TMonitorCOB();
  ~TMonitorCOB() override;
  std::unique_ptr<orvo::boleto::TOrvoBoleto> Boleto;
  std::unique_ptr<orvo::boleto::TOrvoBoletoFCFortes> Impresso;
};

}  // namespace orvo::monitor
