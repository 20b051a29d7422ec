// monitor/cte/dacte_monitor.cpp
#include "monitor/cte/dacte_monitor.h"

namespace orvo::monitor {

std::unique_ptr<orvo::cte::TOrvoCTeDACTeRL> CriarDACTe() { return std::make_unique<orvo::cte::TOrvoCTeDACTeRL>(); }

}  // namespace orvo::monitor
