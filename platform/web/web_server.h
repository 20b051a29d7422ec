// platform/web/web_server.h — the server of the monitor's local web page: HTTP on 127.0.0.1
// only, on a chosen port (0: any free one), with its own threads. A request from any other
// peer address, or naming another host than the loopback address in its Host header (a page
// of another site reaching the port through a name of its own), is refused with 403 before
// any handler sees it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::web {

struct WebRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // without the query
  // Query and form fields (application/x-www-form-urlencoded), in order; a name may repeat.
  std::vector<std::pair<std::string, std::string>> fields;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string remote_addr;

  // The first value of a field; empty when absent.
  std::string Field(std::string_view name) const;
  bool HasField(std::string_view name) const;
  // Every value of a field, in order.
  std::vector<std::string> Fields(std::string_view name) const;
  std::string Header(std::string_view name) const;
  // A cookie of the Cookie header; empty when absent.
  std::string Cookie(std::string_view name) const;
};

struct WebResponse {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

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
  // Returns the port; raises std::runtime_error when the port cannot be bound.
  int Start(int port);
  // Stops serving and waits for the requests in progress.
  void Stop();
  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>/"
  std::string Address() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
  int FPort = 0;
};

// Text as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);
// Text made safe inside a URL's query value.
std::string EscapeUrl(std::string_view text);

}  // namespace orvo::web
