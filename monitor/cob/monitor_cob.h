// monitor/cob/monitor_cob.h — the COB handler's part of the main window: the bank-slip component
// ("Boleto") and its print component ("Impresso"), fresh for every slip command, so nothing one
// command's INI set (beneficiary, bank, account, print layout, folders) reaches the next: each
// command gives the slip and the remittance a fresh monitor would. They are made again once a
// command is done with them, after its answer, so the next command does not wait for that. The HTTP library of the slip
// component's web-service client is opened only by its first exchange with a bank's API, so slips
// and remittances never load it.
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
  // Both components as a fresh monitor has them, for the command about to use them: made again
  // first when a command used them since they were last made.
  void Tomar();
  // Both components made again, as a fresh monitor has them.
  void Renovar();

 private:
  void Criar();
  std::unique_ptr<orvo::boleto::TOrvoBoleto> FBoleto;
  std::unique_ptr<orvo::boleto::TOrvoBoletoFCFortes> FImpresso;
  bool FUsados = false;  // a command took them since they were made
};

}  // namespace orvo::monitor
