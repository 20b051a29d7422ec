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
#include <condition_variable>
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

// What the answer of a connection watches while it sleeps or holds the connection open: it ends
// once `stopping` says so.
class Halt {
 public:
  virtual ~Halt() = default;
  virtual bool stopping() const = 0;
  // Sleeps up to ms; false when told to stop first.
  bool Sleep(int ms) const {
    for (int waited = 0; waited < ms && !stopping(); waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms - waited)));
    return !stopping();
  }
};

// One listening socket on a port of 127.0.0.1 (a free one unless given) and a thread per accepted
// connection; the threads of connections that ended are joined as the next ones come, so a server
// that runs for days holds no more threads than it has connections.
class Listener : public Halt {
 public:
  using Serve = std::function<void(TcpSocket&)>;

  Listener() = default;
  // Stopped, whatever its owner did: no thread of it outlives it.
  ~Listener() override { Stop(); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  void Start(Serve serve, uint16_t port = 0, int backlog = 64) {
    serve_ = std::move(serve);
    if (!socket_.Bind("127.0.0.1", port, backlog)) {
      const std::string which = port == 0 ? std::string("a free port") : "port " + std::to_string(port);
      throw std::runtime_error("cannot listen on " + which + " of 127.0.0.1: " + socket_.LastErrorDesc());
    }
    port_ = socket_.LocalPort();
    accepting_ = std::thread([this] { AcceptLoop(); });
  }

  void Stop() {
    stopping_ = true;
    // The accept loop wakes at once, not at the end of its poll: a service of many cities stops
    // in a moment instead of a pause for each of them.
    if (socket_.IsOpen()) ::shutdown(socket_.Handle(), SHUT_RDWR);
    if (accepting_.joinable()) accepting_.join();
    std::map<std::thread::id, std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (TcpSocket* s : live_) s->Shutdown();
      threads.swap(threads_);
      ended_.clear();
    }
    for (auto& [id, t] : threads) t.join();
    socket_.Close();
  }

  bool stopping() const override { return stopping_; }
  uint16_t port() const { return port_; }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      TcpSocket s = socket_.Accept(50);
      std::vector<std::thread> ended;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::thread::id id : ended_)
          if (auto it = threads_.find(id); it != threads_.end()) {
            ended.push_back(std::move(it->second));
            threads_.erase(it);
          }
        ended_.clear();
      }
      for (std::thread& t : ended) t.join();
      if (!s.IsOpen()) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      try {
        std::thread t([this, sock = std::move(s)]() mutable {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            live_.push_back(&sock);
            if (stopping_) sock.Shutdown();
          }
          serve_(sock);
          std::lock_guard<std::mutex> lock(mutex_);
          std::erase(live_, &sock);
          sock.Close();
          ended_.push_back(std::this_thread::get_id());
        });
        const std::thread::id id = t.get_id();
        threads_.emplace(id, std::move(t));
      } catch (const std::system_error&) {
        // No thread to be had at this moment (a machine at its limit): the connection is closed
        // unanswered, as a server out of workers does, and the next one is tried.
      }
    }
  }

  TcpSocket socket_;
  uint16_t port_ = 0;
  Serve serve_;
  std::atomic<bool> stopping_{false};
  std::thread accepting_;
  std::mutex mutex_;
  std::map<std::thread::id, std::thread> threads_;
  std::vector<std::thread::id> ended_;  // threads that have served their connection
  std::vector<TcpSocket*> live_;
};

// Relays bytes both ways until one side closes or the listener stops.
void Pump(TcpSocket& a, TcpSocket& b, const Halt& listener) {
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

namespace {

// The two TLS contexts of a server: its certificate (TestPkiDir()/server.pem), and the same
// demanding a client certificate of the test CA.
void PrepareTls(net::TlsContext& tls, net::TlsContext& tls_client_cert) {
  const std::filesystem::path pki = TestPkiDir();
  net::TlsSettings settings;
  settings.verify_peer = false;
  settings.credential.certificate_file = (pki / "server.pem").string();
  settings.credential.private_key_file = (pki / "server.key").string();
  if (!tls.Init(settings, net::TlsRole::Server)) throw std::runtime_error(tls.error());
  settings.verify_peer = true;
  settings.use_system_store = false;
  settings.ca_file = (pki / "ca.pem").string();
  if (!tls_client_cert.Init(settings, net::TlsRole::Server)) throw std::runtime_error(tls_client_cert.error());
}

// The TLS handshake of the port; false (the connection closed as servers do) when it fails.
bool Handshake(TcpSocket& s, LoopbackPort which, const net::TlsContext& tls, const net::TlsContext& tls_client_cert,
               const Halt& halt);

// After a refused handshake (under TLS 1.3 the client may already be sending its request): the
// sending side is closed and what the client still sends is read and dropped until it leaves,
// as servers do, so that closing does not reset the connection before the client has read the
// refusal alert.
void LingeringClose(TcpSocket& s, const Halt& halt) {
  ::shutdown(s.Handle(), SHUT_WR);
  char buffer[4096];
  for (int waited = 0; waited < kIoTimeoutMs && !halt.stopping(); waited += 50) {
    pollfd p{s.Handle(), POLLIN, 0};
    if (::poll(&p, 1, 50) > 0 && ::recv(s.Handle(), buffer, sizeof buffer, 0) <= 0) return;
  }
}

bool Handshake(TcpSocket& s, LoopbackPort which, const net::TlsContext& tls, const net::TlsContext& tls_client_cert,
               const Halt& halt) {
  if (which == LoopbackPort::Http ||
      s.StartTls(which == LoopbackPort::Https ? tls : tls_client_cert, "", kIoTimeoutMs))
    return true;
  LingeringClose(s, halt);
  return false;
}

// Keeps the connection open, sending nothing, until the client leaves or the halt comes.
void HoldOpen(TcpSocket& s, const Halt& halt) {
  while (!halt.stopping()) {
    if (s.WaitReadable(50) && s.RecvPacket(0).empty()) return;  // the client left
  }
}

// Sends the answer as it asks to be sent; true when the connection stays open for the next
// request.
bool SendAnswer(TcpSocket& s, const CannedResponse& answer, const Halt& halt) {
  if (!halt.Sleep(answer.delay_ms)) return false;
  if (answer.drop) {
    s.SetLinger(true, 0);  // closing now resets the connection
    return false;
  }
  if (answer.silent) {
    HoldOpen(s, halt);
    return false;
  }
  const std::string body = Body(answer);
  const std::string_view sent = std::string_view(body).substr(0, std::min(answer.send_only, body.size()));
  if (answer.piece_size == 0) {
    if (!s.Send(Head(answer, body.size()) + std::string(sent), kIoTimeoutMs)) return false;
  } else {
    if (!s.Send(Head(answer, body.size()), kIoTimeoutMs)) return false;
    for (size_t at = 0; at < sent.size(); at += answer.piece_size)
      if (!halt.Sleep(answer.piece_delay_ms) || !s.Send(std::string(sent.substr(at, answer.piece_size)), kIoTimeoutMs))
        return false;
  }
  if (sent.size() < body.size()) {
    if (answer.stall) HoldOpen(s, halt);
    return false;
  }
  return answer.keep_alive && !answer.close_after;
}

// Waits for the client's next request on a connection kept open; false when the halt comes first.
bool AwaitNext(TcpSocket& s, const Halt& halt) {
  while (!halt.stopping() && !s.WaitReadable(50)) {}
  return !halt.stopping();
}

CannedResponse NoRoute(const std::string& path) {
  CannedResponse answer = CannedResponse::Text("no route for " + path);
  answer.status = 404;
  answer.reason = ReasonFor(404);
  return answer;
}

// What a server answers, whichever ports it is heard on: its routes and the requests it heard;
// on the shared ports (SharedLoopbackPorts) also its prefix and the connections answering it.
struct SharedPorts;
struct Routes {
  mutable std::mutex mutex;
  std::map<std::string, RequestHandler> routes;
  size_t kept_requests = 0;  // 0: all of them
  std::vector<RecordedRequest> requests;
  std::atomic<int> connections[3] = {0, 0, 0};

  // On the shared ports: them (null once they went), its prefix "/s<N>", and the sockets now
  // answering one of its requests.
  SharedPorts* shared = nullptr;
  std::string prefix;
  std::atomic<bool> stopping{false};
  std::mutex live_mutex;
  std::condition_variable live_ended;
  std::vector<TcpSocket*> live;

  // Records the request and answers it by its route.
  CannedResponse Answer(const RecordedRequest& r) {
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
    if (!handler) return NoRoute(r.Path());
    // A service that cannot do what was asked (a record it cannot write) says so and goes on
    // serving the next request: nothing escapes into the connection's thread.
    try {
      return handler(r);
    } catch (const std::exception& e) {
      CannedResponse answer = CannedResponse::Text(std::string("internal error: ") + e.what());
      answer.status = 500;
      answer.reason = ReasonFor(500);
      return answer;
    }
  }
};

// Stops when either does: the ports' listener, or the server being answered.
class EitherHalt : public Halt {
 public:
  EitherHalt(const Halt& listener, const std::atomic<bool>& server) : listener_(listener), server_(server) {}
  bool stopping() const override { return listener_.stopping() || server_; }

 private:
  const Halt& listener_;
  const std::atomic<bool>& server_;
};

// The shared ports of the process, while a SharedLoopbackPorts lives.
struct SharedPorts {
  net::TlsContext tls;
  net::TlsContext tls_client_cert;
  std::mutex mutex;
  std::map<std::string, Routes*> servers;  // by prefix
  int made = 0;                            // servers made so far (the next prefix's number)
  Listener listeners[3];                   // last: their threads use the rest

  // The server whose prefix begins the target ("/s7", "/s7/...", "/s7?..."), marked as being
  // answered on `s`; null when none is (or it is stopping).
  Routes* Enter(const std::string& target, TcpSocket& s) {
    if (!target.starts_with('/')) return nullptr;
    const std::string prefix = target.substr(0, target.find_first_of("/?", 1));
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = servers.find(prefix);
    if (it == servers.end()) return nullptr;
    Routes* server = it->second;
    std::lock_guard<std::mutex> live_lock(server->live_mutex);
    if (server->stopping) return nullptr;
    server->live.push_back(&s);
    return server;
  }
  static void Leave(Routes* server, TcpSocket& s) {
    std::lock_guard<std::mutex> lock(server->live_mutex);
    std::erase(server->live, &s);
    server->live_ended.notify_all();
  }

  // One connection: each request goes to the server its path's first segment names, that
  // segment taken off; a connection kept open may bring requests for several servers.
  void Serve(TcpSocket& s, LoopbackPort which) {
    const Listener& listener = listeners[static_cast<int>(which)];
    if (!Handshake(s, which, tls, tls_client_cert, listener)) return;
    std::map<const Routes*, int> numbers;  // each server numbers the connections it is asked on
    for (;;) {
      RecordedRequest r;
      r.port = which;
      if (!ReadRequest(s, r)) return;
      r.client_certificate_subject = s.PeerCertificateSubject();
      Routes* server = Enter(r.target, s);
      if (server == nullptr) {
        if (!SendAnswer(s, NoRoute(r.Path()), listener) || !AwaitNext(s, listener)) return;
        continue;
      }
      r.target.erase(0, server->prefix.size());
      if (!r.target.starts_with('/')) r.target.insert(0, "/");
      r.request_line = r.method + " " + r.target + " " + r.version;
      int& number = numbers[server];
      if (number == 0) number = ++server->connections[static_cast<int>(which)];
      r.connection = number;
      const bool keep = SendAnswer(s, server->Answer(r), EitherHalt(listener, server->stopping));
      Leave(server, s);
      if (!keep || !AwaitNext(s, listener)) return;
    }
  }
};

std::mutex shared_ports_mutex;
SharedPorts* shared_ports = nullptr;

}  // namespace

struct LoopbackHttpServer::Impl : Routes {
  net::TlsContext tls;
  net::TlsContext tls_client_cert;
  // Its own ports, when it has them (no SharedLoopbackPorts when it was made); last: their
  // threads use the rest.
  std::unique_ptr<Listener[]> listeners;

  void Serve(TcpSocket& s, LoopbackPort which) {
    const Listener& listener = listeners[static_cast<int>(which)];
    const int connection = ++connections[static_cast<int>(which)];
    if (!Handshake(s, which, tls, tls_client_cert, listener)) return;
    // One request after another while the answers keep the connection open.
    for (;;) {
      RecordedRequest r;
      r.port = which;
      r.connection = connection;
      if (!ReadRequest(s, r)) return;
      r.client_certificate_subject = s.PeerCertificateSubject();
      if (!SendAnswer(s, Answer(r), listener) || !AwaitNext(s, listener)) return;
    }
  }
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {
  {
    std::lock_guard<std::mutex> lock(shared_ports_mutex);
    if (shared_ports != nullptr) {
      std::lock_guard<std::mutex> shared_lock(shared_ports->mutex);
      impl_->shared = shared_ports;
      impl_->prefix = "/s" + std::to_string(++shared_ports->made);
      shared_ports->servers[impl_->prefix] = impl_.get();
      return;
    }
  }
  PrepareTls(impl_->tls, impl_->tls_client_cert);
  impl_->listeners = std::make_unique<Listener[]>(3);
  for (LoopbackPort which : {LoopbackPort::Http, LoopbackPort::Https, LoopbackPort::HttpsClientCert})
    impl_->listeners[static_cast<int>(which)].Start([impl = impl_.get(), which](TcpSocket& s) { impl->Serve(s, which); });
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

void LoopbackHttpServer::Stop() {
  if (impl_->listeners) {
    for (int i = 0; i < 3; ++i) impl_->listeners[i].Stop();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(shared_ports_mutex);
    if (impl_->shared != nullptr) {
      std::lock_guard<std::mutex> shared_lock(impl_->shared->mutex);
      impl_->shared->servers.erase(impl_->prefix);
    }
  }
  // No request reaches it any more; those being answered end (their connections shut).
  std::unique_lock<std::mutex> lock(impl_->live_mutex);
  impl_->stopping = true;
  for (TcpSocket* s : impl_->live) s->Shutdown();
  impl_->live_ended.wait(lock, [&] { return impl_->live.empty(); });
}

uint16_t LoopbackHttpServer::port(LoopbackPort which) const {
  if (impl_->listeners) return impl_->listeners[static_cast<int>(which)].port();
  return impl_->shared != nullptr ? impl_->shared->listeners[static_cast<int>(which)].port() : 0;
}

std::string LoopbackHttpServer::Url(LoopbackPort which, std::string_view path, std::string_view host) const {
  std::string scheme = which == LoopbackPort::Http ? "http://" : "https://";
  return scheme + std::string(host) + ":" + std::to_string(port(which)) + impl_->prefix + std::string(path);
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

struct SharedLoopbackPorts::Impl {
  SharedPorts ports;
};

SharedLoopbackPorts::SharedLoopbackPorts(uint16_t http, uint16_t https, uint16_t https_client_cert)
    : impl_(std::make_unique<Impl>()) {
  PrepareTls(impl_->ports.tls, impl_->ports.tls_client_cert);
  const uint16_t ports[3] = {http, https, https_client_cert};
  // Every client of every server of the process connects here: room for many waiting at once.
  for (LoopbackPort which : {LoopbackPort::Http, LoopbackPort::Https, LoopbackPort::HttpsClientCert})
    impl_->ports.listeners[static_cast<int>(which)].Start(
        [shared = &impl_->ports, which](TcpSocket& s) { shared->Serve(s, which); }, ports[static_cast<int>(which)], 512);
  std::lock_guard<std::mutex> lock(shared_ports_mutex);
  if (shared_ports != nullptr) throw std::logic_error("shared loopback ports are already open in this process");
  shared_ports = &impl_->ports;
}

SharedLoopbackPorts::~SharedLoopbackPorts() {
  {
    std::lock_guard<std::mutex> lock(shared_ports_mutex);
    if (shared_ports == &impl_->ports) shared_ports = nullptr;
    // A server still there (made while these lived, not gone yet) hears nothing more.
    std::lock_guard<std::mutex> shared_lock(impl_->ports.mutex);
    for (auto& [prefix, server] : impl_->ports.servers) {
      std::lock_guard<std::mutex> live_lock(server->live_mutex);
      server->stopping = true;
      server->shared = nullptr;
    }
  }
  for (Listener& l : impl_->ports.listeners) l.Stop();
}

uint16_t SharedLoopbackPorts::port(LoopbackPort which) const {
  return impl_->ports.listeners[static_cast<int>(which)].port();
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
