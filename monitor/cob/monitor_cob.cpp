// monitor/cob/monitor_cob.cpp
#include "monitor/cob/monitor_cob.h"

namespace orvo::monitor {

TMonitorCOB::TMonitorCOB() = default;

// The print component unlinks itself before the slip component goes.
TMonitorCOB::~TMonitorCOB() { FImpresso.reset(); }

void TMonitorCOB::Criar() {
  if (FBoleto) return;
  FBoleto = std::make_unique<orvo::boleto::TOrvoBoleto>();
  FImpresso = std::make_unique<orvo::boleto::TOrvoBoletoFCFortes>(FBoleto.get());
}

void TMonitorCOB::Tomar() {
  if (FUsados) Renovar();
  Criar();
  FUsados = true;
}

void TMonitorCOB::Renovar() {
  FImpresso.reset();
  FBoleto.reset();
  FUsados = false;
  Criar();
}

orvo::boleto::TOrvoBoleto& TMonitorCOB::Boleto() {
  Criar();
  return *FBoleto;
}

orvo::boleto::TOrvoBoletoFCFortes& TMonitorCOB::Impresso() {
  Criar();
  return *FImpresso;
}

}  // namespace orvo::monitor
