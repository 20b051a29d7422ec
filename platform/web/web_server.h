// platform/web/web_server.h — the server of the monitor's local web page: HTTP on 127.0.0.1
// only, on a chosen port (0: any free one) that it holds alone, with its own threads. A
// request from any other peer address, or naming another host than the loopback address in
// its Host header (a page of another site reaching the port through a name of its own), is
// refused with 403 before any handler sees it.
//
// Every account of the machine can reach the port, so what a client may cost before any
// handler hears it is bounded: the request line, the number and bytes of its header lines,
// the time it takes to send them, its body and the time it takes, the connections held at
// once and the descriptors of the server in all (kMaxDescriptors), far below the process's
// limit, whatever clients do. Heads and bodies are read by one thread of the server's own; a
// worker is given a request only once it is whole, so clients that trickle their requests hold
// no worker. Past the cap a new connection is still heard: a connection of the account holding
// the most of them makes room (its oldest whose answer is already given, else its oldest still
// sending its head, else its body), so a flood of slow clients cannot keep a prompt one out, and
// another account's flood never closes the connection of a client holding fewer of them before
// its request is read, however long a busy machine keeps the client from sending it.
//
// Whole requests are counted by the account (the system's user) the client runs as, which the
// system tells of the other end of a loopback connection: the requests of one account being
// heard, or whose answers are held or read away, are bounded (kMaxRequestsPerAccount), and past
// that bound its next requests are answered 429 at once without any handler hearing them, so
// one account never takes another's share. An answer a handler wants sent after a pause (a
// failed sign-in) is held by the server's clock, not by a sleeping worker, never sent nor closed
// before its pause is over, and an account's such answers go out at most eight a second; those
// of other accounts are never queued behind them. A held answer whose client has closed its
// connection gives its descriptor back at once; its pause still runs (and counts) without one.
// Each answer closes its connection. The server never takes one of the last quarter of the
// process's descriptors: they are left to the rest of the program.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::web {

// What a client may send before a handler hears it, and for how long it may take.
inline constexpr size_t kMaxRequestLine = 8 * 1024;
inline constexpr size_t kMaxHeaderLines = 100;
inline constexpr size_t kMaxHeaderBytes = 16 * 1024;
inline constexpr size_t kMaxBody = 1u << 20;
inline constexpr std::chrono::seconds kHeaderTime{5};
inline constexpr std::chrono::seconds kBodyTime{10};
// Connections the reading thread holds at once while their heads and bodies arrive or their
// refusals are read away; and, apart from them, whole requests queued for a handler or being
// heard.
inline constexpr size_t kMaxConnections = 32;
// Whole requests of one account, and of all accounts together, being heard or with their
// answers held back for a pause or being read away.
inline constexpr size_t kMaxRequestsPerAccount = 24;
inline constexpr size_t kMaxRequests = 64;
// Every descriptor the server holds at once: the connections and requests above, its listening
// socket, its wake-up pipe and its socket to the system's table of connections.
inline constexpr size_t kMaxDescriptors = kMaxConnections + kMaxRequests + 4;

struct WebRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // without the query
  // Query and form fields (application/x-www-form-urlencoded), in order; a name may repeat.
  std::vector<std::pair<std::string, std::string>> fields;
  // The form fields of the body alone (never the address's query).
  std::vector<std::pair<std::string, std::string>> form;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string remote_addr;

  // The first value of a field; empty when absent.
  std::string Field(std::string_view name) const;
  bool HasField(std::string_view name) const;
  // Every value of a field, in order.
  std::vector<std::string> Fields(std::string_view name) const;
  // The first value of a field of the body's form; empty when absent.
  std::string FormField(std::string_view name) const;
  bool HasFormField(std::string_view name) const;
  std::string Header(std::string_view name) const;
  // A cookie of the Cookie header; empty when absent.
  std::string Cookie(std::string_view name) const;
};

struct WebResponse {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Sent only after this pause, counted by the server's clock while no thread waits for it.
  std::chrono::milliseconds pause{0};

  static WebResponse Text(int status, std::string body);
  static WebResponse Json(std::string body);
  static WebResponse Redirect(std::string location);
};

using WebHandler = std::function<WebResponse(const WebRequest&)>;

class WebServer {
 public:
  WebServer();
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // A handler for a method and a path; a path ending with "/" also takes every path below it.
  // The longest matching path wins. Register before Start.
  void Handle(std::string method, std::string path, WebHandler handler);

  // Binds 127.0.0.1 on the port (0: a free one chosen by the system) and starts serving.
  // Returns the port; raises std::runtime_error when the port cannot be bound (taken by
  // another program: which one, when the system says).
  int Start(int port);
  // Binds as Start does and holds the port, but runs no thread of its own until Serve: the
  // system keeps the clients that connect meanwhile. ListeningSocket becomes readable with the
  // first of them, so whoever watches it calls Serve then, and a page nobody opens costs no
  // thread.
  int Bind(int port);
  int ListeningSocket() const;
  // Starts serving on the bound port (nothing when not bound or already serving).
  void Serve();
  // Whether the server's threads run.
  bool Serving() const;
  // Stops serving and waits for the requests in progress; the port is let go.
  void Stop();
  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>/"
  std::string Address() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  int FPort = 0;
};

// Who listens on a TCP port of this machine: "processo <pid> (<name>)", or "conta <user>"
// when the process is another account's; empty when nobody does or it cannot be told.
std::string PortHolder(int port);

// Text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);
// Text made safe inside a URL's query value.
std::string EscapeUrl(std::string_view text);

}  // namespace orvo::web
