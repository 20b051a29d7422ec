// monitor/cte/dacte_monitor.h — the DACTE printer the monitor gives its CT-e component: the one
// place it is made.
#pragma once
#include <memory>

#include "cte/reports/dacte_rl_class.h"

namespace orvo::monitor {

// The DACTE printer with its report forms: the DACTE, the CT-e event and voiding printouts,
// printed, previewed or written as PDF where the DACTE settings say.
std::unique_ptr<orvo::cte::TOrvoCTeDACTeRL> CriarDACTe();

}  // namespace orvo::monitor
