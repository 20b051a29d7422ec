// foundation/net/smtp_send.h — the SMTP dialogue of the e-mail component, one step per call
// so that the component can try each step again and report it: connection and greeting,
// EHLO (HELO for an old server), STARTTLS, authentication, MAIL FROM, RCPT TO, DATA, QUIT.
//
// Every step returns whether the server accepted it; `ResultString` holds the server's last
// reply line and `Sock()` the socket error of a failed connection. Server certificates are
// checked against the system's roots (and `TLS.ca_file`) unless `TLS.verify_peer` is off.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/tcp_socket.h"
#include "platform/net/tls_context.h"

namespace orvo::foundation {

// Delivery status notifications asked for each recipient.
enum TSMTPDsnFlag : uint8_t { dsnSucecess = 1, dsnFailure = 2, dsnDelay = 4 };

class TSMTPSend {
 public:
  std::string TargetHost;
  std::string TargetPort = "25";
  std::string UserName;
  std::string Password;
  // TLS from the start of the connection / STARTTLS. With either one asked, a connection that
  // cannot be made secure (STARTTLS not offered, a failed handshake) fails the login before
  // any authentication, so the password never goes in clear.
  bool FullSSL = false;
  bool AutoTLS = false;
  net::TlsSettings TLS;
  // Milliseconds for each reply, and for connecting (0: the same as Timeout).
  int32_t Timeout = 60000;
  int32_t ConnectionTimeout = 0;
  // The name this side gives in EHLO/HELO.
  std::string SystemName = "localhost";
  // A combination of TSMTPDsnFlag, sent with each recipient when the server offers DSN.
  uint8_t DeliveryStatusNotification = 0;

  // Connects, reads the greeting, says EHLO (or HELO), switches to TLS when asked and
  // offered, and authenticates when a user name or password is set. A new connection each
  // time.
  bool Login();
  // MAIL FROM, with the size hint when above 0 and the server announces SIZE.
  bool MailFrom(const std::string& Value, int64_t Size);
  // RCPT TO, asking for the notifications when the server announces DSN.
  bool MailTo(const std::string& Value);
  // DATA with the message (lines ended by CR LF); lines beginning with "." are doubled.
  bool MailData(const std::string& Message);
  // QUIT, then closes the connection.
  bool Logout();
  // The capability line the server announced that begins with the name ("DSN", "AUTH ..."),
  // empty when it announced none.
  std::string FindCap(const std::string& Value) const;
  const std::vector<std::string>& ESMTPcap() const { return FCaps; }

  int ResultCode() const { return FResultCode; }
  // The server's last reply line ("535 5.7.8 Authentication credentials invalid"); empty
  // when the server did not answer.
  const std::string& ResultString() const { return FResultString; }
  // Every line of the server's last reply, in order; empty when the server did not answer.
  const std::vector<std::string>& FullResult() const { return FFullResult; }
  // The description of the enhanced status code of the last reply ("550 5.1.1 ..." gives
  // "Permanent Failure-Addressing Status-Bad destination mailbox address"): the texts of its
  // class, subject and detail joined by "-", the unknown ones left out; empty when the reply
  // carries no such code.
  std::string EnhCodeString() const;
  net::TcpSocket& Sock() { return FSock; }
  // Milliseconds each reply is waited for: Timeout, 60000 when not above 0.
  int32_t ReplyTimeout() const { return Timeout > 0 ? Timeout : 60000; }

 private:
  // Reads one (possibly multi-line) reply, all of it within the reply time-out; false when the
  // connection failed or the reply did not end in time.
  bool ReadResult();
  // Sends the command line and reads the reply; true when its code is `expected` (a
  // hundreds digit when below 10).
  bool Command(const std::string& line, int expected);
  bool Authenticate();
  bool Ehlo();

  net::TcpSocket FSock;
  std::vector<std::string> FCaps;
  bool FESMTP = false;
  int FResultCode = 0;
  std::string FResultString;
  std::vector<std::string> FFullResult;
};

}  // namespace orvo::foundation
