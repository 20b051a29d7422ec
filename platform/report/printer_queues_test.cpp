// platform/report/printer_queues_test.cpp — the queues a print service offers, asked of a
// print service of the test's own (cupsd on a local socket, queues on file devices).
#include "platform/report/printer_queues.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/local_print_service.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::report {
namespace {

using orvo::testing::LocalPrintService;

// The saved option sets of a queue (instances, kept in the user's option file) are the same
// queue, not one more to choose from.
TEST(ListPrinterQueues, ListsTheServiceQueuesWithoutTheirInstances) {
  // The option file is found through HOME, which the print library reads once, at its first use.
  orvo::testing::TempDir home;
  std::filesystem::create_directories(home / ".cups");
  std::ofstream(home / ".cups/lpoptions") << "Dest fila-danfe/duas-vias copies=2\n";
  const char* before = std::getenv("HOME");
  const std::string home_before = before ? before : "";
  setenv("HOME", home.path().c_str(), 1);
  struct RestoreHome {
    const std::string& value;
    bool had;
    ~RestoreHome() { had ? setenv("HOME", value.c_str(), 1) : unsetenv("HOME"); }
  } restore{home_before, before != nullptr};
  LocalPrintService service({"fila-danfe", "fila_cupom"});
  ASSERT_TRUE(service.started()) << service.log();
  EXPECT_EQ(ListPrinterQueues(), (std::vector<std::string>{"fila-danfe", "fila_cupom"}));
}

// A service with no queue, and no service at the address: no printer installed either way.
TEST(ListPrinterQueues, NoQueueOrNoServiceGivesNoPrinter) {
  {
    LocalPrintService service({});
    ASSERT_TRUE(service.started()) << service.log();
    EXPECT_TRUE(ListPrinterQueues().empty());
  }
  const orvo::testing::RefusingPort nobody;  // held: no server beside this test can take it
  const std::string closed = "127.0.0.1:" + std::to_string(nobody.port());
  cupsSetServer(closed.c_str());
  EXPECT_TRUE(ListPrinterQueues().empty());
  cupsSetServer(nullptr);
}

}  // namespace
}  // namespace orvo::report
