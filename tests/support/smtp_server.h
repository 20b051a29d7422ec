// tests/support/smtp_server.h — a real SMTP server on 127.0.0.1 for tests (python3's aiosmtpd,
// tests/support/smtp_server.py), started by the test and ended when the object goes.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::testing {

struct SmtpServerOptions {
  bool starttls = false;     // offer STARTTLS with TestPkiDir()/server.pem
  std::string user;          // offer AUTH and accept only this user and password
  std::string password;
  bool refuse_login = false; // offer AUTH and refuse every login
  bool auth_plain = false;   // allow AUTH on a connection without TLS
  bool dsn = false;          // announce DSN and accept NOTIFY= in RCPT TO
  bool implicit_tls = false; // TLS from the first byte with TestPkiDir()/server.pem (no STARTTLS)
  // RCPT TO of each address (compared without regard to case) answered with its reply line,
  // as "550 5.1.1 <x@y>: Recipient address rejected".
  std::vector<std::pair<std::string, std::string>> refuse_rcpt{};
  // Hang up without a reply: "data" once DATA is answered with 354 (no message taken), "quit"
  // at QUIT, after the message was taken.
  std::string hang_up_at{};
};

// One message as the server received it.
struct ReceivedMail {
  std::string data;  // the message bytes after DATA
  std::string envelope_json;  // {"mail_from", "rcpt_tos", "rcpt_options", "mail_options", "tls", "auth", "login"}
};

class SmtpTestServer {
 public:
  explicit SmtpTestServer(SmtpServerOptions options = {});
  ~SmtpTestServer();
  SmtpTestServer(const SmtpTestServer&) = delete;
  SmtpTestServer& operator=(const SmtpTestServer&) = delete;

  uint16_t port() const { return port_; }
  // Messages received so far, in order.
  std::vector<ReceivedMail> Messages() const;
  // The messages once at least `count` of them are recorded whole (told by the server as each
  // record is complete), or those there are when `limit` has passed.
  std::vector<ReceivedMail> WaitForMessages(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));
  // The event lines: "open N", "data N", "close N".
  std::vector<std::string> Log() const;

 private:
  // The server's next line on its standard output, waiting up to `limit` for it.
  bool ReadLine(std::string& line, std::chrono::milliseconds limit);

  TempDir dir_;
  int pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;     // the server's lines: "PORT n", then "MESSAGE n" per message
  std::string pending_;    // of a line not whole yet
  size_t told_ = 0;        // messages the server has told of
  uint16_t port_ = 0;
};

}  // namespace orvo::testing
