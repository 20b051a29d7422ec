// monitor/mdfe/damdfe_monitor.h — the DAMDFE printer the monitor links to its MDF-e component,
// made in this one place: the portrait DAMDFE and the MDF-e event printout of mdfe/reports.
#pragma once
#include <memory>

#include "mdfe/mdfe_damdfe_class.h"

namespace orvo::monitor {

std::unique_ptr<orvo::mdfe::TOrvoMDFeDAMDFeClass> CriarDAMDFE();

}  // namespace orvo::monitor
