// platform/http/http_engine.h — the HTTP(S) engine every HTTP client and transport of the system
// sends through (over libcurl).
//
// One Execute() sends one request exactly as given (method, URL, raw header lines, body bytes) and
// returns the reply as it came: status line and header lines, body bytes with any content coding
// (gzip...) left in place. The engine never follows a redirect and never decompresses: callers do
// both by their own rules. The only header lines the engine adds are Host (unless given) and
// Content-Length when there is a body.
//
// Network and TLS failures never throw: the reply carries the Windows socket number of
// platform/net/socket_error.h (10060 time-out, 10061 refused, 11001 unknown host, 10054 reset,
// 10004 aborted by Abort(), 1204x/1215x/1217x for TLS) with its description. A transfer that did
// not complete (the body cut short, a time-out or a reset in the middle of it) is such a failure
// whatever status line came first: its status is 0 (the header lines received still show it). The server's
// certificate is verified by default against the system store plus options.tls.ca_file.
//
// The engine keeps its connection open after an exchange, so the next request to the same server
// goes out at once, without a new TCP connection or TLS handshake. A connection is kept only while
// the settings that shaped it (TLS settings with the client certificate, proxy, HTTP version) stay
// the same: any change closes it and the next request opens a new one. A request sent on a kept
// connection that the server had already closed, and that got no byte back, is sent once more on
// a new connection (the tax services refuse a repeated document or event as a duplicate).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/system_proxy.h"
#include "platform/net/tls_context.h"

namespace orvo::http {

enum class HttpVersion { Http10, Http11 };

// The longest silence an exchange survives when no inactivity time-out is given: 90 seconds.
inline constexpr int kDefaultIdleTimeoutMs = 90000;
// The inactivity time-out in force for a setting (0 or below gives kDefaultIdleTimeoutMs).
constexpr int EffectiveIdleTimeoutMs(int idle_timeout_ms) {
  return idle_timeout_ms > 0 ? idle_timeout_ms : kDefaultIdleTimeoutMs;
}

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // Header lines "Name: value" sent as written, in this order.
  std::vector<std::string> headers;
  std::string body;
};

struct HttpOptions {
  // The proxy to use; an empty host connects directly (the environment is not consulted).
  HttpProxy proxy;
  // With an empty proxy host: use the proxy the environment names for the URL (SystemProxy).
  bool use_system_proxy = false;
  // Server verification (on by default), trusted roots, client certificate and version pin.
  net::TlsSettings tls;
  // Time allowed to connect (TLS handshake and proxy tunnel included), in milliseconds; 0 or below
  // leaves the library's own limit (300 seconds).
  int connect_timeout_ms = 0;
  // Inactivity once connected: the exchange fails with a time-out when no byte is sent or received
  // for this many milliseconds, so a slow but steady reply is never cut. 0 or below takes
  // kDefaultIdleTimeoutMs: a server that accepts and never answers does not hold the caller forever.
  int idle_timeout_ms = 0;
  // A deadline for the whole exchange, in milliseconds; 0 or below: none.
  int timeout_ms = 0;
  // A deadline for the reply, in milliseconds from when the request and its body have gone (or
  // the reply began, when the server answers before taking the whole body): a long upload on a
  // slow line is not counted in it (send_timeout_ms bounds it). The deadline grows with each byte
  // of the reply that comes, by its time at kSendFloorBytesPerSecond: a large
  // reply that keeps coming at least that fast is never cut, while a server that trickles its
  // reply below it, never silent for long, is left at the deadline. 0 or below: none.
  int reply_timeout_ms = 0;
  // A deadline for sending the request and its body, in milliseconds from when the connection
  // stands to when the peer has taken it all (or the reply began): a peer that takes a little
  // within every silence yet never the whole is left at it, with the time-out's failure. 0 or
  // below: none (each silence alone is bounded).
  int send_timeout_ms = 0;
  // The exchange ends when the program's waits are interrupted (platform/net/wait_interrupt.h),
  // failing with 10004 (nothing is sent once they are). Off for exchanges that finish what they
  // are doing when the program ends.
  bool interruptible = false;
  HttpVersion version = HttpVersion::Http11;
};

// The slowest line an upload or a reply is allowed: 1 KiB a second, below any real line (a 9600
// bit/s modem carries about 1 KiB a second of data).
inline constexpr int kSendFloorBytesPerSecond = 1024;
// The deadline for sending a request with a body of `body_size` bytes: the time-out in force
// (EffectiveIdleTimeoutMs) plus the body's time at kSendFloorBytesPerSecond, at most INT_MAX.
int SendTimeoutMs(int timeout_ms, size_t body_size);

// Connecting, each silence and the whole exchange limited to `timeout_ms` (0 or below:
// kDefaultIdleTimeoutMs), and the exchange interruptible: a server that trickles its reply a
// byte at a time, or never answers, holds its caller no longer than that, nor past a stop of the
// program.
void BoundExchange(HttpOptions& options, int timeout_ms);

struct HttpResponse {
  int status = 0;                    // 0 when the transfer failed
  std::string reason;                // text after the status code
  std::vector<std::string> headers;  // the status line, then the header lines, without CR LF
  std::string body;                  // bytes as sent (chunking undone, content coding kept)
  int error = 0;                     // 0, or the socket number of the failure
  std::string error_description;     // the number's fixed description
  std::string error_detail;          // the library's own explanation of the failure

  bool ok() const { return error == 0; }
  // The trimmed value of the first header line with that name (any letter case), empty for none.
  std::string Header(std::string_view name) const;
  // The header lines joined with CR LF (each line ended by CR LF).
  std::string HeaderText() const;
};

enum class HttpTraceKind { Info, HeaderOut, HeaderIn, DataOut, DataIn };

class HttpEngine {
 public:
  HttpEngine();
  ~HttpEngine();
  HttpEngine(const HttpEngine&) = delete;
  HttpEngine& operator=(const HttpEngine&) = delete;

  // Loads and sets up the library and its TLS stack now; the first exchange does it otherwise.
  // For a caller that asks the loaded TLS library what it offers before its request goes.
  static void Initialize();

  HttpOptions options;
  // Sees the exchange as it goes: library notes (among them a warning when an https exchange runs
  // without checking the server's certificate), header blocks sent and received (Authorization and
  // Proxy-Authorization values masked) and body bytes.
  std::function<void(HttpTraceKind kind, std::string_view text)> OnTrace;

  // Sends the request and waits for the whole reply.
  HttpResponse Execute(const HttpRequest& request);
  // Ends the exchange under way at once (it returns error 10004); callable from any thread.
  // Does nothing when no exchange is running.
  void Abort();

 private:
  struct Connection;
  std::mutex mutex_;
  void* running_ = nullptr;  // the transfer under way (libcurl multi handle)
  bool abort_ = false;
  // The connection kept open after an exchange for the next one to the same server.
  std::unique_ptr<Connection> connection_;
};

// The text with the values of Authorization and Proxy-Authorization header lines replaced by "***".
std::string MaskSecretHeaders(std::string_view text);

}  // namespace orvo::http
