// monitor/cob/monitor_cob.cpp
#include "monitor/cob/monitor_cob.h"

namespace orvo::monitor {

TMonitorCOB::TMonitorCOB()
    : Boleto(std::make_unique<orvo::boleto::TOrvoBoleto>()),
      Impresso(std::make_unique<orvo::boleto::TOrvoBoletoFCFortes>()) {
  Impresso->SetOrvoBoleto(Boleto.get());
}

// The print component unlinks itself before the slip component goes.
TMonitorCOB::~TMonitorCOB() { Impresso.reset(); }

}  // namespace orvo::monitor
