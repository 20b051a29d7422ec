// platform/report/printer_queues.cpp
#include "platform/report/printer_queues.h"

#include <cups/cups.h>

namespace orvo::report {

std::vector<std::string> ListPrinterQueues() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> queues;
  for (int i = 0; i < count; ++i)
    if (dests[i].instance == nullptr) queues.emplace_back(dests[i].name);
  cupsFreeDests(count, dests);
  return queues;
}

}  // namespace orvo::report
