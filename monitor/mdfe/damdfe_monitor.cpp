// monitor/mdfe/damdfe_monitor.cpp — the DAMDFE printer of the monitor.
#include "monitor/mdfe/damdfe_monitor.h"

#include "mdfe/reports/mdfe_damdfe_rl.h"

namespace orvo::monitor {

std::unique_ptr<orvo::mdfe::TOrvoMDFeDAMDFeClass> CriarDAMDFE() {
  return std::make_unique<orvo::mdfe::TOrvoMDFeDAMDFeRL>();
}

}  // namespace orvo::monitor
