#include "tests/support/loopback_http.h"

#include <openssl/evp.h>
#include <poll.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/net/tcp_socket.h"
#include "platform/net/tls_context.h"
#include "tests/support/test_support.h"

namespace orvo::testing {
namespace {

using net::TcpSocket;
// What the stand-in waits for a handshake or the rest of a request: long enough that a client the
// machine's load keeps from running is still served (a client's own deadline is its test's).
constexpr int kIoTimeoutMs = 60000;

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

// Reads one request: head up to the blank line, then a body by Content-Length or chunks.
bool ReadRequest(TcpSocket& s, RecordedRequest& r) {
  std::string head = s.RecvTerminated("\r\n\r\n", kIoTimeoutMs);
  if (s.LastError() != 0) return false;
  size_t start = 0;
  bool first = true;
  while (start <= head.size()) {
    size_t end = head.find("\r\n", start);
    std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? head.size() + 1 : end + 2;
    if (first) {
      r.request_line = line;
      size_t a = line.find(' '), b = line.rfind(' ');
      r.method = line.substr(0, a);
      if (a != std::string::npos && b > a) {
        r.target = line.substr(a + 1, b - a - 1);
        r.version = line.substr(b + 1);
      }
      first = false;
    } else if (!line.empty()) {
      r.header_lines.push_back(line);
    }
  }
  if (SameNameNoCase(r.Header("Transfer-Encoding"), "chunked")) {
    for (;;) {
      std::string size_line = s.RecvLine(kIoTimeoutMs);
      if (s.LastError() != 0) return false;
      size_t size = std::stoul(size_line, nullptr, 16);
      if (size == 0) {
        while (!s.RecvLine(kIoTimeoutMs).empty()) {}
        break;
      }
      r.body += s.RecvBytes(size, kIoTimeoutMs);
      s.RecvLine(kIoTimeoutMs);
      if (s.LastError() != 0) return false;
    }
  } else if (std::string length = r.Header("Content-Length"); !length.empty()) {
    r.body = s.RecvBytes(std::stoul(length), kIoTimeoutMs);
    if (s.LastError() != 0) return false;
  }
  return true;
}

std::string ReasonFor(int status) {
  switch (status) {
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// The status line and header lines of an answer whose body has `body_size` bytes.
std::string Head(const CannedResponse& c, size_t body_size) {
  std::string out = "HTTP/1.1 " + std::to_string(c.status) + " " + c.reason + "\r\n";
  bool has_length = false;
  for (const std::string& line : c.headers) {
    out += line + "\r\n";
    if (SameNameNoCase(Trimmed(line.substr(0, line.find(':'))), "Content-Length")) has_length = true;
  }
  if (c.gzip) out += "Content-Encoding: gzip\r\n";
  if (!has_length) out += "Content-Length: " + std::to_string(body_size) + "\r\n";
  out += c.keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return out;
}

std::string Body(const CannedResponse& c) { return c.gzip ? Gzip(c.body) : c.body; }

std::string Compose(const CannedResponse& c) {
  std::string body = Body(c);
  return Head(c, body.size()) + body;
}

bool IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

// One listening socket on a free port of 127.0.0.1 and a thread per accepted connection.
class Listener {
 public:
  using Serve = std::function<void(TcpSocket&)>;

  void Start(Serve serve) {
    serve_ = std::move(serve);
    if (!socket_.Bind("127.0.0.1", 0)) throw std::runtime_error("cannot listen: " + socket_.LastErrorDesc());
    port_ = socket_.LocalPort();
    accepting_ = std::thread([this] { AcceptLoop(); });
  }

  void Stop() {
    stopping_ = true;
    // The accept loop wakes at once, not at the end of its poll: a service of many cities stops
    // in a moment instead of a pause for each of them.
    if (socket_.IsOpen()) ::shutdown(socket_.Handle(), SHUT_RDWR);
    if (accepting_.joinable()) accepting_.join();
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (TcpSocket* s : live_) s->Shutdown();
      threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
    socket_.Close();
  }

  bool stopping() const { return stopping_; }
  uint16_t port() const { return port_; }

  // Sleeps up to ms; false when the listener stops first.
  bool Sleep(int ms) const {
    for (int waited = 0; waited < ms && !stopping_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms - waited)));
    return !stopping_;
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      TcpSocket s = socket_.Accept(50);
      if (!s.IsOpen()) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      threads_.emplace_back([this, sock = std::move(s)]() mutable {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          live_.push_back(&sock);
          if (stopping_) sock.Shutdown();
        }
        serve_(sock);
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase(live_, &sock);
        sock.Close();
      });
    }
  }

  TcpSocket socket_;
  uint16_t port_ = 0;
  Serve serve_;
  std::atomic<bool> stopping_{false};
  std::thread accepting_;
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::vector<TcpSocket*> live_;
};

// Relays bytes both ways until one side closes or the listener stops.
void Pump(TcpSocket& a, TcpSocket& b, const Listener& listener) {
  while (!listener.stopping()) {
    pollfd p[2] = {{a.Handle(), POLLIN, 0}, {b.Handle(), POLLIN, 0}};
    if (::poll(p, 2, 50) <= 0) continue;
    TcpSocket* from[2] = {&a, &b};
    TcpSocket* to[2] = {&b, &a};
    for (int i = 0; i < 2; ++i) {
      if (!p[i].revents) continue;
      std::string data = from[i]->RecvPacket(0);
      if (data.empty() || !to[i]->Send(data, kIoTimeoutMs)) return;
    }
  }
}

}  // namespace

std::string Gzip(const std::string& data) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  std::string out(deflateBound(&zs, data.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Base64(const std::string& data) {
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string RecordedRequest::Header(std::string_view name) const {
  for (const std::string& line : header_lines) {
    size_t colon = line.find(':');
    if (colon != std::string::npos && SameNameNoCase(Trimmed(line.substr(0, colon)), name))
      return Trimmed(line.substr(colon + 1));
  }
  return "";
}

std::string RecordedRequest::Path() const { return target.substr(0, target.find('?')); }

std::string RecordedRequest::FormField(std::string_view name) const {
  auto decodificar = [](std::string_view t) {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '+') {
        out += ' ';
      } else if (t[i] == '%' && i + 2 < t.size() && std::isxdigit(static_cast<unsigned char>(t[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(t[i + 2]))) {
        out += static_cast<char>(std::stoi(std::string(t.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += t[i];
      }
    }
    return out;
  };
  std::string_view resto = body;
  while (!resto.empty()) {
    size_t fim = resto.find('&');
    std::string_view par = resto.substr(0, fim);
    size_t igual = par.find('=');
    if (decodificar(par.substr(0, igual)) == name)
      return igual == std::string_view::npos ? std::string() : decodificar(par.substr(igual + 1));
    if (fim == std::string_view::npos) break;
    resto.remove_prefix(fim + 1);
  }
  return "";
}

CannedResponse CannedResponse::Text(std::string body, std::string content_type) {
  CannedResponse r;
  r.headers.push_back("Content-Type: " + content_type);
  r.body = std::move(body);
  return r;
}

CannedResponse CannedResponse::Redirect(int status, std::string location) {
  CannedResponse r;
  r.status = status;
  r.reason = ReasonFor(status);
  r.headers.push_back("Location: " + location);
  return r;
}

namespace {

// The text as XML character data: the reason of a fault may quote a path or a message.
std::string EscapeXmlText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

CannedResponse CannedResponse::SoapFault(std::string code, std::string reason_text) {
  CannedResponse r = Text(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
      "<soap:Code><soap:Value>" + code + "</soap:Value></soap:Code>"
      "<soap:Reason><soap:Text xml:lang=\"pt-BR\">" + EscapeXmlText(reason_text) + "</soap:Text></soap:Reason>"
      "</soap:Fault></soap:Body></soap:Envelope>",
      "application/soap+xml; charset=utf-8");
  r.status = 500;
  r.reason = ReasonFor(500);
  return r;
}

struct LoopbackHttpServer::Impl {
  Listener listeners[3];
  net::TlsContext tls;
  net::TlsContext tls_client_cert;
  mutable std::mutex mutex;
  std::map<std::string, RequestHandler> routes;
  size_t kept_requests = 0;  // 0: all of them
  std::vector<RecordedRequest> requests;
  std::atomic<int> connections[3] = {0, 0, 0};

  void Serve(TcpSocket& s, LoopbackPort which) {
    const Listener& listener = listeners[static_cast<int>(which)];
    const int connection = ++connections[static_cast<int>(which)];
    if (which != LoopbackPort::Http &&
        !s.StartTls(which == LoopbackPort::Https ? tls : tls_client_cert, "", kIoTimeoutMs))
      return LingeringClose(s, listener);
    // One request after another while the answers keep the connection open.
    while (ServeOne(s, which, connection, listener)) {
      while (!listener.stopping() && !s.WaitReadable(50)) {}
      if (listener.stopping()) return;
    }
  }

  // Reads one request and answers it; true when the connection stays open for the next one.
  bool ServeOne(TcpSocket& s, LoopbackPort which, int connection, const Listener& listener) {
    RecordedRequest r;
    r.port = which;
    r.connection = connection;
    if (!ReadRequest(s, r)) return false;
    r.client_certificate_subject = s.PeerCertificateSubject();
    RequestHandler handler;
    {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(r);
      if (kept_requests != 0 && requests.size() > kept_requests)
        requests.erase(requests.begin(), requests.end() - static_cast<std::ptrdiff_t>(kept_requests));
      if (auto it = routes.find(r.Path()); it != routes.end()) {
        handler = it->second;
      } else {
        // A route "<prefix>/*" answers every path below the prefix (the longest one wins).
        size_t melhor = 0;
        for (const auto& [caminho, tratador] : routes)
          if (caminho.ends_with("/*") && caminho.size() - 1 > melhor &&
              r.Path().starts_with(std::string_view(caminho).substr(0, caminho.size() - 1)))
            handler = tratador, melhor = caminho.size() - 1;
      }
    }
    CannedResponse answer;
    if (handler) {
      // A service that cannot do what was asked (a record it cannot write) says so and goes on
      // serving the next request: nothing escapes into the connection's thread.
      try {
        answer = handler(r);
      } catch (const std::exception& e) {
        answer = CannedResponse::Text(std::string("internal error: ") + e.what());
        answer.status = 500;
        answer.reason = ReasonFor(500);
      }
    } else {
      answer = CannedResponse::Text("no route for " + r.Path());
      answer.status = 404;
      answer.reason = ReasonFor(404);
    }
    if (!listener.Sleep(answer.delay_ms)) return false;
    if (answer.drop) {
      s.SetLinger(true, 0);  // closing now resets the connection
      return false;
    }
    if (answer.silent) {
      HoldOpen(s, listener);
      return false;
    }
    const std::string body = Body(answer);
    const std::string_view sent = std::string_view(body).substr(0, std::min(answer.send_only, body.size()));
    if (answer.piece_size == 0) {
      if (!s.Send(Head(answer, body.size()) + std::string(sent), kIoTimeoutMs)) return false;
    } else {
      if (!s.Send(Head(answer, body.size()), kIoTimeoutMs)) return false;
      for (size_t at = 0; at < sent.size(); at += answer.piece_size)
        if (!listener.Sleep(answer.piece_delay_ms) ||
            !s.Send(std::string(sent.substr(at, answer.piece_size)), kIoTimeoutMs))
          return false;
    }
    if (sent.size() < body.size()) {
      if (answer.stall) HoldOpen(s, listener);
      return false;
    }
    return answer.keep_alive && !answer.close_after;
  }

  // After a refused handshake (under TLS 1.3 the client may already be sending its request): the
  // sending side is closed and what the client still sends is read and dropped until it leaves,
  // as servers do, so that closing does not reset the connection before the client has read the
  // refusal alert.
  static void LingeringClose(TcpSocket& s, const Listener& listener) {
    ::shutdown(s.Handle(), SHUT_WR);
    char buffer[4096];
    for (int waited = 0; waited < kIoTimeoutMs && !listener.stopping(); waited += 50) {
      pollfd p{s.Handle(), POLLIN, 0};
      if (::poll(&p, 1, 50) > 0 && ::recv(s.Handle(), buffer, sizeof buffer, 0) <= 0) return;
    }
  }

  // Keeps the connection open, sending nothing, until the client leaves or the server stops.
  static void HoldOpen(TcpSocket& s, const Listener& listener) {
    while (!listener.stopping()) {
      if (s.WaitReadable(50) && s.RecvPacket(0).empty()) return;  // the client left
    }
  }
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {
  const std::filesystem::path pki = TestPkiDir();
  net::TlsSettings settings;
  settings.verify_peer = false;
  settings.credential.certificate_file = (pki / "server.pem").string();
  settings.credential.private_key_file = (pki / "server.key").string();
  if (!impl_->tls.Init(settings, net::TlsRole::Server)) throw std::runtime_error(impl_->tls.error());
  settings.verify_peer = true;
  settings.use_system_store = false;
  settings.ca_file = (pki / "ca.pem").string();
  if (!impl_->tls_client_cert.Init(settings, net::TlsRole::Server))
    throw std::runtime_error(impl_->tls_client_cert.error());
  for (LoopbackPort which : {LoopbackPort::Http, LoopbackPort::Https, LoopbackPort::HttpsClientCert})
    impl_->listeners[static_cast<int>(which)].Start([this, which](TcpSocket& s) { impl_->Serve(s, which); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Stop() {
  for (Listener& l : impl_->listeners) l.Stop();
}

uint16_t LoopbackHttpServer::port(LoopbackPort which) const { return impl_->listeners[static_cast<int>(which)].port(); }

std::string LoopbackHttpServer::Url(LoopbackPort which, std::string_view path, std::string_view host) const {
  std::string scheme = which == LoopbackPort::Http ? "http://" : "https://";
  return scheme + std::string(host) + ":" + std::to_string(port(which)) + std::string(path);
}

void LoopbackHttpServer::Route(const std::string& path, CannedResponse response) {
  Route(path, [response](const RecordedRequest&) { return response; });
}

void LoopbackHttpServer::Route(const std::string& path, RequestHandler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->routes[path] = std::move(handler);
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

void LoopbackHttpServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->requests.clear();
}

void LoopbackHttpServer::KeepLastRequests(size_t most) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->kept_requests = most;
  if (most != 0 && impl_->requests.size() > most)
    impl_->requests.erase(impl_->requests.begin(), impl_->requests.end() - static_cast<std::ptrdiff_t>(most));
}

struct LoopbackHttpProxy::Impl {
  Listener listener;
  std::string expected_authorization;  // empty: none demanded
  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;

  void Refuse(TcpSocket& s, int status, std::vector<std::string> headers = {}) {
    CannedResponse r;
    r.status = status;
    r.reason = ReasonFor(status);
    r.headers = std::move(headers);
    s.Send(Compose(r), kIoTimeoutMs);
  }

  void Serve(TcpSocket& client) {
    RecordedRequest r;
    if (!ReadRequest(client, r)) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(r);
    }
    if (!expected_authorization.empty() && r.Header("Proxy-Authorization") != expected_authorization)
      return Refuse(client, 407, {"Proxy-Authenticate: Basic realm=\"orvo\""});
    std::string authority = r.target;
    std::string path;
    bool tunnel = r.method == "CONNECT";
    if (!tunnel) {
      if (authority.rfind("http://", 0) != 0) return Refuse(client, 400);
      authority.erase(0, 7);
      size_t slash = authority.find('/');
      path = slash == std::string::npos ? "/" : authority.substr(slash);
      authority = authority.substr(0, slash);
    }
    size_t colon = authority.rfind(':');
    std::string host = authority.substr(0, colon);
    uint16_t port = colon == std::string::npos ? 80 : static_cast<uint16_t>(std::stoi(authority.substr(colon + 1)));
    if (!IsLoopbackHost(host)) return Refuse(client, 403);
    TcpSocket upstream;
    if (!upstream.Connect(host, port, kIoTimeoutMs)) return Refuse(client, 502);
    if (tunnel) {
      client.Send("HTTP/1.1 200 Connection established\r\n\r\n", kIoTimeoutMs);
    } else {
      std::string forward = r.method + " " + path + " " + r.version + "\r\n";
      for (const std::string& line : r.header_lines) {
        std::string name = Trimmed(line.substr(0, line.find(':')));
        if (!SameNameNoCase(name, "Proxy-Authorization") && !SameNameNoCase(name, "Proxy-Connection"))
          forward += line + "\r\n";
      }
      upstream.Send(forward + "\r\n" + r.body, kIoTimeoutMs);
    }
    Pump(client, upstream, listener);
  }
};

LoopbackHttpProxy::LoopbackHttpProxy(std::string user, std::string password) : impl_(std::make_unique<Impl>()) {
  if (!user.empty()) impl_->expected_authorization = "Basic " + Base64(user + ":" + password);
  impl_->listener.Start([this](TcpSocket& s) { impl_->Serve(s); });
}

LoopbackHttpProxy::~LoopbackHttpProxy() { impl_->listener.Stop(); }

uint16_t LoopbackHttpProxy::port() const { return impl_->listener.port(); }

std::vector<RecordedRequest> LoopbackHttpProxy::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

}  // namespace orvo::testing
