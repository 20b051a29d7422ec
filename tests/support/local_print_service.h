// tests/support/local_print_service.h — a print service (cupsd) of the test's own, on a local
// socket in a temporary folder, with queues on file devices (local_cups.sh).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::testing {

// Started with the given queues (its process a child of the test's, ended with it even when the
// test dies), stopped and waited for at the end. While it lives the print library of the
// process asks it (cupsSetServer).
class LocalPrintService {
 public:
  explicit LocalPrintService(std::vector<std::string> queues);
  ~LocalPrintService();
  LocalPrintService(const LocalPrintService&) = delete;
  LocalPrintService& operator=(const LocalPrintService&) = delete;

  bool started() const { return started_; }
  // The service's error log, for a failure message.
  std::string log() const;
  // Makes the queue the service's default one; whether the service took it.
  bool SetDefaultQueue(const std::string& queue) const;
  // The service's local socket, for a program's CUPS_SERVER.
  std::filesystem::path Socket() const { return dir_ / "cups.sock"; }
  // The file a queue's jobs are printed into.
  std::filesystem::path QueueFile(const std::string& queue) const { return dir_ / (queue + ".prn"); }
  // The bytes printed into the queue's file once they reach `size` bytes (or what is there after
  // `timeout_ms`): jobs are printed by the service after they were submitted.
  std::string WaitForQueueFile(const std::string& queue, size_t size, int timeout_ms = 10000) const;

 private:
  TempDir dir_;
  int pid_ = -1;
  bool started_ = false;
};

}  // namespace orvo::testing
