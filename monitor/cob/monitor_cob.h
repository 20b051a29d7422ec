// monitor/cob/monitor_cob.h — the COB handler's part of the main window: the bank-slip component
// ("Boleto") and its print component ("Impresso") kept for the whole run, so the beneficiary,
// bank, account and print layout of one command carry over to the next. Both are made by the
// first COB command; the HTTP library of the slip component's web-service client is opened only
// by its first exchange with a bank's API, so slips and remittances never load it.
#pragma once
#include <memory>

#include "boleto/boleto.h"
#include "boleto/reports/boleto_relatorio.h"
#include "monitor/core/parte_monitor.h"

namespace orvo::monitor {

class TMonitorCOB : public TParteMonitor {
 public:
  TMonitorCOB();
  ~TMonitorCOB() override;
  orvo::boleto::TOrvoBoleto& Boleto();
  orvo::boleto::TOrvoBoletoFCFortes& Impresso();

 private:
  void Criar();
  std::unique_ptr<orvo::boleto::TOrvoBoleto> FBoleto;
  std::unique_ptr<orvo::boleto::TOrvoBoletoFCFortes> FImpresso;
};

}  // namespace orvo::monitor
