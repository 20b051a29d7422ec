// tests/support/local_print_service.cpp
#include "tests/support/local_print_service.h"

#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace orvo::testing {

LocalPrintService::LocalPrintService(std::vector<std::string> queues) {
  const std::string script = (SourceDir() / "tests/support/local_cups.sh").string();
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

LocalPrintService::~LocalPrintService() {
  cupsSetServer(nullptr);
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string LocalPrintService::log() const {
  const auto file = dir_ / "log/error_log";
  return std::filesystem::exists(file) ? ReadFileBytes(file) : "no service log in " + file.string();
}

std::string LocalPrintService::WaitForQueueFile(const std::string& queue, size_t size, int timeout_ms) const {
  const auto file = QueueFile(queue);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string bytes;
  for (;;) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) >= size && !ec) return ReadFileBytes(file);
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::filesystem::exists(file) ? ReadFileBytes(file) : std::string();
}

bool LocalPrintService::SetDefaultQueue(const std::string& queue) const {
  http_t* http = httpConnect2(Socket().c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  if (http == nullptr) return false;
  ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_SET_DEFAULT);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               ("ipp://localhost/printers/" + queue).c_str());
  ippDelete(cupsDoRequest(http, pedido, "/admin/"));
  const bool feito = cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
  httpClose(http);
  return feito;
}

}  // namespace orvo::testing
