// platform/report/printer_queues_test.cpp — the queues a print service offers, asked of a
// print service of the test's own (cupsd on a local socket, queues on file devices).
#include "platform/report/printer_queues.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/net/tcp_socket.h"
#include "tests/support/test_support.h"

namespace orvo::report {
namespace {

// A print service started for the test with the given queues (its process a child of the
// test's, ended with it even when the test dies), stopped and waited for at the end.
class LocalPrintService {
 public:
  explicit LocalPrintService(std::vector<std::string> queues) {
    const std::string script = (orvo::testing::SourceDir() / "tests/support/local_cups.sh").string();
    std::vector<std::string> args = {script, dir_.path().string()};
    args.insert(args.end(), queues.begin(), queues.end());
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    for (int i = 0; i < 400 && pid_ > 0; ++i) {
      if (std::filesystem::exists(dir_ / "ready")) {
        started_ = true;
        break;
      }
      if (std::filesystem::exists(dir_ / "failed") || waitpid(pid_, nullptr, WNOHANG) == pid_) break;
      usleep(25000);
    }
    cupsSetServer((dir_ / "cups.sock").c_str());
  }
  ~LocalPrintService() {
    cupsSetServer(nullptr);
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool started() const { return started_; }
  std::string log() const {
    const auto file = dir_ / "log/error_log";
    return std::filesystem::exists(file) ? orvo::testing::ReadFileBytes(file) : "no service log in " + file.string();
  }

 private:
  orvo::testing::TempDir dir_;
  pid_t pid_ = -1;
  bool started_ = false;
};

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
  net::TcpSocket probe;
  ASSERT_TRUE(probe.Bind("127.0.0.1", 0));
  const std::string closed = "127.0.0.1:" + std::to_string(probe.LocalPort());
  probe.Close();
  cupsSetServer(closed.c_str());
  EXPECT_TRUE(ListPrinterQueues().empty());
  cupsSetServer(nullptr);
}

}  // namespace
}  // namespace orvo::report
