// platform/report/printer_queues.h — the printer queues the print service (CUPS) offers, the
// names the printing settings choose from and PrintPdfFile takes.
#pragma once
#include <string>
#include <vector>

namespace orvo::report {

// The names of the queues the print service knows, in its order; a queue's instances (its
// saved option sets) are not further queues. Empty when the service has no queue or does
// not answer: then no printer is installed.
std::vector<std::string> ListPrinterQueues();

}  // namespace orvo::report
