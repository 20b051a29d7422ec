#include "tests/support/smtp_server.h"

#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace orvo::testing {
namespace fs = std::filesystem;

SmtpTestServer::SmtpTestServer(SmtpServerOptions options) {
  std::vector<std::string> args = {"/usr/bin/python3", (SourceDir() / "tests" / "support" / "smtp_server.py").string(),
                                   "--dir", dir_.path().string()};
  if (options.starttls || options.implicit_tls) {
    args.insert(args.end(), {"--cert", (TestPkiDir() / "server.pem").string(), "--key",
                             (TestPkiDir() / "server.key").string()});
  }
  if (!options.user.empty()) args.insert(args.end(), {"--user", options.user, "--password", options.password});
  if (options.refuse_login) args.push_back("--refuse-login");
  if (options.auth_plain) args.push_back("--auth-plain");
  if (options.dsn) args.push_back("--dsn");
  if (options.implicit_tls) args.push_back("--implicit-tls");
  for (const auto& [endereco, resposta] : options.refuse_rcpt)
    args.insert(args.end(), {"--refuse-rcpt", endereco + "=" + resposta});
  if (!options.hang_up_at.empty()) args.insert(args.end(), {"--hang-up-at", options.hang_up_at});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    ADD_FAILURE() << "cannot make pipes for the SMTP server";
    return;
  }
  // The test's ends of the pipes stay out of every other program the test starts.
  fcntl(in[1], F_SETFD, FD_CLOEXEC);
  fcntl(out[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The server's own messages go to a file beside the received mail, not into the test's output.
  std::string errors = (dir_.path() / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  stdin_fd_ = in[1];
  if (rc != 0) {
    close(out[0]);
    ADD_FAILURE() << "cannot start " << argv[0];
    return;
  }
  pid_ = pid;
  stdout_fd_ = out[0];
  // The first line names the port.
  for (std::string line; port_ == 0 && ReadLine(line, std::chrono::seconds(30));) {
    unsigned port = 0;
    if (std::sscanf(line.c_str(), "PORT %u", &port) == 1) port_ = static_cast<uint16_t>(port);
  }
  if (port_ == 0) ADD_FAILURE() << "the SMTP server did not start (is python3-aiosmtpd installed?)";
}

SmtpTestServer::~SmtpTestServer() {
  if (stdin_fd_ >= 0) close(stdin_fd_);  // the server ends when its input closes
  if (stdout_fd_ >= 0) close(stdout_fd_);
  if (pid_ > 0) {
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::vector<ReceivedMail> SmtpTestServer::Messages() const {
  std::vector<ReceivedMail> mails;
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", n);
    fs::path eml = dir_.path() / (std::string(name) + ".eml");
    fs::path json = dir_.path() / (std::string(name) + ".json");
    if (!fs::exists(json)) break;
    mails.push_back({ReadFileBytes(eml), ReadFileBytes(json)});
  }
  return mails;
}

bool SmtpTestServer::ReadLine(std::string& line, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (stdout_fd_ < 0 || left.count() <= 0) return false;
    pollfd p{stdout_fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[256];
    const ssize_t n = read(stdout_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the server is gone
    pending_.append(buf, static_cast<size_t>(n));
  }
}

std::vector<ReceivedMail> SmtpTestServer::WaitForMessages(size_t count, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (std::string line; told_ < count;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (!ReadLine(line, left)) break;
    if (line.rfind("MESSAGE ", 0) == 0) ++told_;
  }
  return Messages();
}

std::vector<std::string> SmtpTestServer::Log() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_.path() / "log.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace orvo::testing
