// platform/report/printer_queues.cpp
#include "platform/report/printer_queues.h"

#include "platform/print/raw_job.h"

namespace orvo::report {

std::vector<std::string> ListPrinterQueues() { return print::FilasDoServico(); }

}  // namespace orvo::report
