// tests/support/loopback_http.h — stand-in web servers for tests, on 127.0.0.1 only.
//
// LoopbackHttpServer plays any HTTP(S) service (a tax service, a bank API, a plain web page): it
// answers canned replies per path, records every request exactly as it arrived, and listens on
// three free ports at once: plain HTTP, HTTPS, and HTTPS that demands a client certificate issued
// by the test CA (TestPkiDir()/ca.pem). Its certificate is TestPkiDir()/server.pem, valid for
// "localhost" and "127.0.0.1". While a SharedLoopbackPorts lives in the process, the servers made
// meanwhile answer on its three ports instead of three of their own, each under a path of its own.
//
// LoopbackHttpProxy is a forward proxy (absolute-URI requests and CONNECT tunnels) that only reaches
// loopback addresses, optionally demanding Basic credentials.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::testing {

enum class LoopbackPort { Http, Https, HttpsClientCert };

struct RecordedRequest {
  LoopbackPort port = LoopbackPort::Http;
  std::string request_line;               // "POST /ws?x=1 HTTP/1.1"
  std::string method, target, version;    // its three parts
  std::vector<std::string> header_lines;  // exactly as received, without CR LF
  std::string body;
  std::string client_certificate_subject;  // RFC 2253 subject, empty without a certificate
  int connection = 0;  // the connection it came on: 1, 2... in the order the port accepted them

  // The trimmed value of the first header with that name (any letter case), empty for none.
  std::string Header(std::string_view name) const;
  // The target without its query.
  std::string Path() const;
  // The first value of a field of a form body (application/x-www-form-urlencoded), decoded
  // ("+" is a blank, "%XX" its byte); empty when absent.
  std::string FormField(std::string_view name) const;
};

// The bytes gzip-compressed; the bytes in base64 (without line breaks).
std::string Gzip(const std::string& data);
std::string Base64(const std::string& data);

struct CannedResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::string> headers;  // extra header lines, e.g. "Content-Type: text/xml"
  std::string body;
  bool gzip = false;    // send the body gzip-compressed, with "Content-Encoding: gzip"
  int delay_ms = 0;     // wait this long before answering
  bool silent = false;  // read the request and never answer (until the client or the server leaves)
  bool drop = false;    // close the connection without an answer
  // The body goes out in pieces of `piece_size` bytes with `piece_delay_ms` between them: a slow
  // but steady sender (0: all at once).
  size_t piece_size = 0;
  int piece_delay_ms = 0;
  // Only the first `send_only` bytes of the body go out, though the head announces the whole
  // length; then the connection is closed, or with `stall` kept open with nothing more sent
  // (until the client or the server leaves).
  size_t send_only = std::string::npos;
  bool stall = false;
  // The answer says "Connection: keep-alive" (not "close") and the connection then waits for the
  // client's next request; with `close_after` it is closed all the same, as a server does when
  // its keep-alive time runs out between two requests.
  bool keep_alive = false;
  bool close_after = false;

  static CannedResponse Text(std::string body, std::string content_type = "text/plain; charset=utf-8");
  // A redirect to the location (relative or absolute), with the usual reason text.
  static CannedResponse Redirect(int status, std::string location);
  // Status 500 with a SOAP 1.2 fault envelope.
  static CannedResponse SoapFault(std::string code, std::string reason_text);
};

using RequestHandler = std::function<CannedResponse(const RecordedRequest&)>;

class LoopbackHttpServer {
 public:
  // Listens at once on three free ports of 127.0.0.1; while a SharedLoopbackPorts lives, is
  // heard on its ports instead, under the next prefix of its own.
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  // Stops listening and waits for every request being answered to end: an owner whose handlers
  // use its other members stops the server before those members go (again on destruction: no-op).
  void Stop();

  uint16_t port(LoopbackPort which) const;
  // "http://127.0.0.1:PORT/path" (https for the TLS ports); host may be "localhost" too. On the
  // shared ports "http://127.0.0.1:PORT/s7/path": the path a client sends there reaches this
  // server as "/path".
  std::string Url(LoopbackPort which, std::string_view path = "/", std::string_view host = "127.0.0.1") const;

  // The answer for a path (the target without its query); unknown paths get 404. A path ending
  // in "/*" answers every path below it that has no route of its own.
  void Route(const std::string& path, CannedResponse response);
  void Route(const std::string& path, RequestHandler handler);

  // Requests received so far, in order of arrival (a request is recorded before it is answered).
  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();
  // From now on only the last `most` requests are kept (a server that runs for days, as the
  // local homologation program's, would otherwise keep a copy of every request it ever had).
  void KeepLastRequests(size_t most);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The three ports of a process that serves many stand-ins at once (the local homologation
// service's authorities and cities, one server each): while it lives, every LoopbackHttpServer
// made in the process is heard on its ports, under a prefix of its own ("/s1", "/s2"... in the
// order they are made), instead of three ports of its own. A request goes to the server the first
// segment of its path names, that segment taken off, as a real service's URL table tells its
// services apart by host and path: the server records, routes and answers it as on ports of its
// own ("POST /s7/ws?x HTTP/1.1" is recorded as "POST /ws?x HTTP/1.1"), and a connection the client
// keeps open may carry requests for several servers, each numbering it as its own connection.
// A path of no server is answered 404. One in a process at a time; every server made while it
// lives goes before it.
class SharedLoopbackPorts {
 public:
  // Listens on those ports of 127.0.0.1 (plain HTTP, HTTPS, HTTPS demanding a client
  // certificate of the test CA); 0: a free one. Throws when one cannot be had, naming it.
  explicit SharedLoopbackPorts(uint16_t http = 0, uint16_t https = 0, uint16_t https_client_cert = 0);
  ~SharedLoopbackPorts();
  SharedLoopbackPorts(const SharedLoopbackPorts&) = delete;
  SharedLoopbackPorts& operator=(const SharedLoopbackPorts&) = delete;

  uint16_t port(LoopbackPort which) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class LoopbackHttpProxy {
 public:
  // With a user, every request must carry "Proxy-Authorization: Basic ..." for user:password, else
  // it gets 407.
  explicit LoopbackHttpProxy(std::string user = "", std::string password = "");
  ~LoopbackHttpProxy();
  LoopbackHttpProxy(const LoopbackHttpProxy&) = delete;
  LoopbackHttpProxy& operator=(const LoopbackHttpProxy&) = delete;

  uint16_t port() const;
  // What reached the proxy itself: request line and header lines ("CONNECT 127.0.0.1:N HTTP/1.1"
  // for a tunnel, "GET http://127.0.0.1:N/x HTTP/1.1" for a plain request).
  std::vector<RecordedRequest> Requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvo::testing
