#include "platform/http/http_engine.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/net/socket_error.h"
#include "platform/net/wait_interrupt.h"

namespace orvo::http {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The name of a header line ("Name: value" gives "Name"), trimmed.
std::string_view HeaderName(std::string_view line) {
  size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : Trim(line.substr(0, colon));
}

bool SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

bool HasHeader(const std::vector<std::string>& lines, std::string_view name) {
  for (const std::string& line : lines)
    if (SameName(HeaderName(line), name)) return true;
  return false;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

using Clock = std::chrono::steady_clock;

// What the library's callbacks write into during one exchange.
struct Exchange {
  HttpResponse* response = nullptr;
  const net::TlsSettings* tls = nullptr;
  std::string tls_error;
  std::string tls_alert;  // the first fatal alert the peer sent, such as "certificate required"
  const std::function<void(HttpTraceKind, std::string_view)>* trace = nullptr;
  // When a byte last went out or came in, and the counts seen then.
  Clock::time_point last_activity = Clock::now();
  bool activity_seen = false;
  bool reply_seen = false;  // a header line of the reply came
  long long received = 0;   // bytes of the reply (header lines and body) come so far
  curl_off_t downloaded = 0, uploaded = 0;

  void Moved() {
    last_activity = Clock::now();
    activity_seen = true;
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* x = static_cast<Exchange*>(user);
  x->Moved();
  x->received += static_cast<long long>(size * count);
  x->response->body.append(data, size * count);
  return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* x = static_cast<Exchange*>(user);
  if (dlnow != x->downloaded || ulnow != x->uploaded) {
    x->downloaded = dlnow;
    x->uploaded = ulnow;
    x->Moved();
  }
  return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->Moved();
  static_cast<Exchange*>(user)->reply_seen = true;
  static_cast<Exchange*>(user)->received += static_cast<long long>(size * count);
  HttpResponse& r = *static_cast<Exchange*>(user)->response;
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    // A new reply begins (after an interim "100 Continue"): only the final one is kept.
    r.headers.clear();
    r.status = 0;
    r.reason.clear();
    size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      std::string_view rest = line.substr(sp + 1);
      size_t sp2 = rest.find(' ');
      std::string code(rest.substr(0, sp2));
      r.status = std::atoi(code.c_str());
      if (sp2 != std::string_view::npos) r.reason = std::string(rest.substr(sp2 + 1));
    }
  }
  if (!line.empty()) r.headers.emplace_back(line);
  return size * count;
}

// The reply's deadline in force once `received` bytes of it have come: the deadline given plus
// their time at the floor.
long long ReplyTimeoutMs(int reply_timeout_ms, long long received) {
  return reply_timeout_ms + received * 1000 / kSendFloorBytesPerSecond;
}

// Where a TLS context keeps the exchange it belongs to.
int ExchangeIndex() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// Where the TLS callbacks of a connection find the exchange under way. A kept connection outlives
// the exchange that opened it, so its callbacks go through this holder, which the engine owns
// for as long as the connection lives; between exchanges it points at none.
struct ExchangeSlot {
  Exchange* current = nullptr;
  // The sockets the library has open for the connection's handles, as it opens and closes them.
  std::vector<curl_socket_t> sockets;
};

int OnSocketOpened(void* user, curl_socket_t socket_fd, curlsocktype) {
  try {
    static_cast<ExchangeSlot*>(user)->sockets.push_back(socket_fd);
  } catch (const std::bad_alloc&) {
    return CURL_SOCKOPT_ERROR;
  }
  return CURL_SOCKOPT_OK;
}

int OnSocketClosed(void* user, curl_socket_t socket_fd) {
  std::vector<curl_socket_t>& open = static_cast<ExchangeSlot*>(user)->sockets;
  open.erase(std::remove(open.begin(), open.end(), socket_fd), open.end());
  return ::close(socket_fd);
}

// The bytes the system still holds of what was handed to it for the peer (not yet sent, or not
// yet acknowledged), -1 when it cannot tell: a body in the system's send buffer, which may hold
// megabytes, is still on its way, and its moving out is what shows a slow line alive. The
// transfer's socket is the open one with the local port the library names for it (the library
// gives the socket itself only once the transfer is over; its descriptor sets leave out numbers
// past FD_SETSIZE, which a process with many files open gives).
int Unacknowledged(CURL* easy, const ExchangeSlot& slot) {
  long port = 0;
  if (curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &port) != CURLE_OK || port <= 0) return -1;
  curl_socket_t found = CURL_SOCKET_BAD;
  for (curl_socket_t socket_fd : slot.sockets) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
    const int local = address.ss_family == AF_INET    ? ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port)
                      : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port)
                                                      : -1;
    if (local != port) continue;
    if (found != CURL_SOCKET_BAD) return -1;
    found = socket_fd;
  }
  int held = 0;
  return found != CURL_SOCKET_BAD && ioctl(found, TIOCOUTQ, &held) == 0 ? held : -1;
}

// Notes the first fatal alert the peer sends: a server that refuses the client (no certificate,
// an unknown issuer) says so with an alert, under TLS 1.3 only after the handshake.
void OnTlsInfo(const SSL* ssl, int where, int value) {
  if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || std::string_view(SSL_alert_type_string(value)) != "F")
    return;
  auto* slot = static_cast<ExchangeSlot*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), ExchangeIndex()));
  Exchange* x = slot != nullptr ? slot->current : nullptr;
  if (x && x->tls_alert.empty()) x->tls_alert = SSL_alert_desc_string_long(value);
}

CURLcode OnSslContext(CURL*, void* ssl_ctx, void* user) {
  auto* slot = static_cast<ExchangeSlot*>(user);
  Exchange* x = slot->current;
  auto* ctx = static_cast<ssl_ctx_st*>(ssl_ctx);
  x->tls_error = net::ApplyTlsSettings(ctx, *x->tls, net::TlsRole::Client);
  SSL_CTX_set_ex_data(ctx, ExchangeIndex(), slot);
  SSL_CTX_set_info_callback(ctx, OnTlsInfo);
  return x->tls_error.empty() ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

// A digest of every setting that shapes a connection, so a kept connection serves only requests
// made with the same ones (a connection opened with one client certificate never carries a
// request meant to go out with another). The secrets themselves are not kept.
std::string ConnectionKey(const HttpOptions& options, const HttpProxy& proxy) {
  std::string text;
  auto field = [&](std::string_view value) {
    text += std::to_string(value.size());
    text += ':';
    text.append(value);
  };
  const net::TlsSettings& tls = options.tls;
  field(tls.verify_peer ? "1" : "0");
  field(tls.use_system_store ? "1" : "0");
  field(tls.ca_file);
  field(std::to_string(static_cast<int>(tls.version)));
  const net::TlsCredential& c = tls.credential;
  for (const std::string* each : {&c.pkcs12, &c.pkcs12_file, &c.certificate, &c.certificate_file, &c.private_key,
                                  &c.private_key_file, &c.password})
    field(*each);
  field(std::to_string(reinterpret_cast<uintptr_t>(c.key_handle.get())));
  for (const std::string* each : {&proxy.host, &proxy.port, &proxy.user, &proxy.password}) field(*each);
  field(options.version == HttpVersion::Http10 ? "1.0" : "1.1");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
  OPENSSL_cleanse(text.data(), text.size());
  return std::string(reinterpret_cast<const char*>(digest), size);
}

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* x = static_cast<Exchange*>(user);
  std::string_view text(data, size);
  switch (type) {
    case CURLINFO_TEXT: (*x->trace)(HttpTraceKind::Info, text); break;
    case CURLINFO_HEADER_OUT: (*x->trace)(HttpTraceKind::HeaderOut, MaskSecretHeaders(text)); break;
    case CURLINFO_HEADER_IN: (*x->trace)(HttpTraceKind::HeaderIn, MaskSecretHeaders(text)); break;
    case CURLINFO_DATA_OUT: (*x->trace)(HttpTraceKind::DataOut, text); break;
    case CURLINFO_DATA_IN: (*x->trace)(HttpTraceKind::DataIn, text); break;
    default: break;  // TLS records
  }
  return 0;
}

// The socket number for a failed exchange.
int FailureCode(CURLcode code, CURL* easy) {
  long os_errno = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
  switch (code) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return net::kErrorHostNotFound;
    case CURLE_COULDNT_CONNECT:
      return os_errno ? net::SocketErrorFromErrno(static_cast<int>(os_errno)) : net::kErrorConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT: return net::kErrorTimedOut;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return os_errno ? net::SocketErrorFromErrno(static_cast<int>(os_errno)) : net::kErrorConnectionReset;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return net::kErrorConnectionReset;
    case CURLE_PEER_FAILED_VERIFICATION: {
      long verify = X509_V_OK;
      curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
      // A good chain that fails here has the wrong name.
      return verify == X509_V_OK ? net::kErrorTlsServerCertificate : net::SocketErrorFromCertificateCheck(verify);
    }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return net::kErrorTlsChannel;
    case CURLE_ABORTED_BY_CALLBACK: return net::kErrorInterrupted;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_FUNCTION_ARGUMENT: return net::kErrorInvalidArgument;
    default:
      return os_errno ? net::SocketErrorFromErrno(static_cast<int>(os_errno)) : net::kErrorConnectionAborted;
  }
}

}  // namespace

int SendTimeoutMs(int timeout_ms, size_t body_size) {
  const long long limit = EffectiveIdleTimeoutMs(timeout_ms) +
                          static_cast<long long>(std::min<size_t>(body_size, size_t{1} << 40)) * 1000 /
                              kSendFloorBytesPerSecond;
  return static_cast<int>(std::min<long long>(limit, std::numeric_limits<int>::max()));
}

void BoundExchange(HttpOptions& options, int timeout_ms) {
  const int limit = EffectiveIdleTimeoutMs(timeout_ms);
  options.connect_timeout_ms = limit;
  options.idle_timeout_ms = limit;
  options.timeout_ms = limit;
  options.interruptible = true;
}

std::string HttpResponse::Header(std::string_view name) const {
  for (size_t i = headers.empty() ? 0 : 1; i < headers.size(); ++i)
    if (SameName(HeaderName(headers[i]), name)) return std::string(Trim(headers[i].substr(headers[i].find(':') + 1)));
  return "";
}

std::string HttpResponse::HeaderText() const {
  std::string text;
  for (const std::string& line : headers) text += line + "\r\n";
  return text;
}

std::string MaskSecretHeaders(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    std::string_view name = HeaderName(line);
    if (SameName(name, "Authorization") || SameName(name, "Proxy-Authorization")) {
      out.append(line.substr(0, line.find(':') + 1));
      out.append(" ***");
      if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")
        out.append("\r\n");
      else if (!line.empty() && line.back() == '\n')
        out.append("\n");
    } else {
      out.append(line);
    }
  }
  return out;
}

// The handles kept between exchanges: the multi handle holds the open connections, the easy
// handle the TLS sessions. Both are made for one set of connection settings (`key`).
struct HttpEngine::Connection {
  std::string key;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  ExchangeSlot slot;

  Connection() : multi(curl_multi_init()), easy(curl_easy_init()) {}
  ~Connection() {
    if (multi) curl_multi_cleanup(multi);  // closes the connections still open
    if (easy) curl_easy_cleanup(easy);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

// The library is loaded and set up by the first exchange, not by the engine: a component that
// keeps an engine but never sends (a slip printed, a remittance written) does not map the library
// and its TLS stack into the process.
HttpEngine::HttpEngine() = default;

void HttpEngine::Initialize() { GlobalInit(); }

HttpEngine::~HttpEngine() = default;

void HttpEngine::Abort() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) {
    abort_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(running_));
  }
}

HttpResponse HttpEngine::Execute(const HttpRequest& request) {
  Initialize();
  HttpResponse response;
  if (options.interruptible && net::WaitsInterrupted()) {
    // The program is ending: the request does not leave at all.
    response.error = net::kErrorInterrupted;
    response.error_description = net::SocketErrorDescription(response.error);
    response.error_detail = "the program is ending";
    return response;
  }
  Exchange x;
  x.response = &response;
  x.tls = &options.tls;
  x.trace = &OnTrace;
  char error_buffer[CURL_ERROR_SIZE] = "";

  // Proxy: the given one, the environment's when asked for, else none.
  HttpProxy proxy = options.proxy;
  if (proxy.host.empty() && options.use_system_proxy) proxy = SystemProxy(request.url);

  // The connection kept from the last exchange serves when it was made with the same settings.
  std::string key = ConnectionKey(options, proxy);
  if (connection_ && connection_->key != key) connection_.reset();
  if (!connection_) {
    connection_ = std::make_unique<Connection>();
    connection_->key = std::move(key);
  }
  if (!connection_->easy || !connection_->multi) {
    connection_.reset();
    response.error = net::kErrorNoBufferSpace;
    response.error_description = net::SocketErrorDescription(response.error);
    return response;
  }
  CURL* c = connection_->easy;
  CURLM* multi = connection_->multi;
  ExchangeSlot& slot = connection_->slot;
  slot.current = &x;
  // Between exchanges the handle keeps no pointer into this call's frame (a connection closed
  // later, or by the next exchange, must not reach it); the connections and TLS sessions stay.
  struct Detach {
    CURL* easy;
    ExchangeSlot& slot;
    ~Detach() {
      curl_easy_reset(easy);
      slot.current = nullptr;
    }
  } detach{c, slot};
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(c, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                   options.version == HttpVersion::Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &x);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &x);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &x);
  if (options.connect_timeout_ms > 0) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long{options.connect_timeout_ms});
  if (options.timeout_ms > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long{options.timeout_ms});
  // Inactivity is watched below, once the connection stands (connecting has its own limit).
  const auto idle_limit = std::chrono::milliseconds(EffectiveIdleTimeoutMs(options.idle_timeout_ms));

  // Method and body.
  const std::string& method = request.method;
  bool sends_body = !request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
  if (method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (sends_body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    if (method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  // Header lines as given; the library's own defaults the caller did not ask for are switched off.
  curl_slist* raw_list = nullptr;
  auto add = [&](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(raw_list, line.c_str())) raw_list = grown;
  };
  for (const std::string& line : request.headers) {
    size_t colon = line.find(':');
    if (colon != std::string::npos && Trim(std::string_view(line).substr(colon + 1)).empty())
      add(line.substr(0, colon) + ";");  // the library's form of a header with an empty value
    else
      add(line);
  }
  if (!HasHeader(request.headers, "Accept")) add("Accept:");
  if (!HasHeader(request.headers, "Expect")) add("Expect:");
  if (sends_body && !HasHeader(request.headers, "Content-Type")) add("Content-Type:");
  std::unique_ptr<curl_slist, ListDeleter> list(raw_list);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, raw_list);

  std::string proxy_host = proxy.host.find(':') != std::string::npos ? "[" + proxy.host + "]" : proxy.host;
  curl_easy_setopt(c, CURLOPT_PROXY, proxy_host.c_str());  // "" means none, whatever the environment says
  if (!proxy.host.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXYTYPE, CURLPROXY_HTTP);
    curl_easy_setopt(c, CURLOPT_PROXYPORT, proxy.port.empty() ? 8080L : std::atol(proxy.port.c_str()));
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (!proxy.user.empty() || !proxy.password.empty()) {
      curl_easy_setopt(c, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
      curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
    }
  }

  // TLS: the settings go into the context the library makes for the connection.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, options.tls.verify_peer ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, options.tls.verify_peer ? 2L : 0L);
  curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &slot);
  // (a connection keeps the closing callback it was opened with, and the slot lives as long)
  curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, OnSocketOpened);
  curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &slot);
  curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, OnSocketClosed);
  curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &slot);

  if (OnTrace) {
    if (!options.tls.verify_peer && request.url.compare(0, 8, "https://") == 0)
      OnTrace(HttpTraceKind::Info, "Server certificate verification is turned off\n");
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &x);
  }

  curl_multi_add_handle(multi, c);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = multi;
    abort_ = false;
  }
  // A stop of the program wakes the wait below.
  std::vector<curl_waitfd> stop_fds;
  if (options.interruptible)
    for (const pollfd& p : net::WaitInterruptPollFds()) stop_fds.push_back({p.fd, CURL_WAIT_POLLIN, 0});
  CURLcode result = CURLE_OK;
  bool aborted = false;
  bool interrupted = false;
  bool connected = false;
  bool idle_expired = false;
  bool reply_expired = false;
  bool send_expired = false;
  // The reply's deadline grows with what has come of it, by each byte's time at the floor: a
  // reply that keeps coming at least that fast is never cut, however large.
  const auto reply_limit = [&] {
    return std::chrono::milliseconds(ReplyTimeoutMs(options.reply_timeout_ms, x.received));
  };
  const auto send_limit = std::chrono::milliseconds(options.send_timeout_ms);
  std::optional<Clock::time_point> send_since;
  const curl_off_t body_size = sends_body ? static_cast<curl_off_t>(request.body.size()) : 0;
  std::optional<Clock::time_point> reply_since;
  bool body_gone = false;
  int held = -1;
  for (;;) {
    int still_running = 0;
    if (curl_multi_perform(multi, &still_running) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
    if (!still_running) {
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
      break;
    }
    const Clock::time_point now = Clock::now();
    if (!connected) {
      // The connection stands once the library is ready to send the request.
      curl_off_t pretransfer = 0;
      curl_easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
      if (pretransfer > 0 || x.activity_seen) {
        connected = true;
        x.last_activity = std::max(x.last_activity, now);
        send_since = now;
      }
    }
    long wait_ms = 1000;
    if (connected && !body_gone) {
      // The request on its way: the peer taking what the system held of it is activity too.
      const int still_held = Unacknowledged(c, slot);
      if (still_held != held) {
        if (held >= 0) x.Moved();
        held = still_held;
      }
      curl_off_t sent = 0;
      curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
      body_gone = x.reply_seen || (sent >= body_size && held <= 0);
      if (body_gone) reply_since = now;
    }
    if (connected) {
      const auto silent = now - x.last_activity;
      if (silent >= idle_limit) {
        idle_expired = true;
        break;
      }
      auto left = std::chrono::ceil<std::chrono::milliseconds>(idle_limit - silent).count();
      if (options.send_timeout_ms > 0 && !body_gone && send_since) {
        const auto sending = now - *send_since;
        if (sending >= send_limit) {
          send_expired = true;
          break;
        }
        left = std::min<long long>(left, std::chrono::ceil<std::chrono::milliseconds>(send_limit - sending).count());
      }
      if (options.reply_timeout_ms > 0 && reply_since) {
        const auto waited = now - *reply_since;
        const auto limit = reply_limit();
        if (waited >= limit) {
          reply_expired = true;
          break;
        }
        left = std::min<long long>(left, std::chrono::ceil<std::chrono::milliseconds>(limit - waited).count());
      }
      wait_ms = std::clamp<long>(static_cast<long>(left), 1, 1000);
    }
    curl_multi_poll(multi, stop_fds.data(), static_cast<unsigned>(stop_fds.size()), static_cast<int>(wait_ms),
                    nullptr);
    if (options.interruptible && net::WaitsInterrupted()) {
      interrupted = true;
      break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (abort_) {
      aborted = true;
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = nullptr;
    abort_ = false;
  }
  curl_multi_remove_handle(multi, c);

  if (aborted || interrupted) {
    response.error = net::kErrorInterrupted;
    response.error_detail = aborted ? "the exchange was aborted" : "the program is ending";
  } else if (idle_expired) {
    response.error = net::kErrorTimedOut;
    response.error_detail = "nothing sent or received for " + std::to_string(idle_limit.count()) + " ms";
  } else if (send_expired) {
    response.error = net::kErrorTimedOut;
    response.error_detail = "the request was not taken whole within " + std::to_string(send_limit.count()) + " ms";
  } else if (reply_expired) {
    response.error = net::kErrorTimedOut;
    response.error_detail = "the reply did not end within " + std::to_string(reply_limit().count()) +
                            " ms of the request (" + std::to_string(x.received) + " bytes of it came)";
  } else if (result != CURLE_OK) {
    response.error = FailureCode(result, c);
    response.error_detail = !x.tls_error.empty() ? x.tls_error : error_buffer[0] ? error_buffer : curl_easy_strerror(result);
    const bool channel_ended = response.error == net::kErrorConnectionReset ||
                               response.error == net::kErrorConnectionAborted || response.error == net::kErrorTlsChannel;
    if (channel_ended && !x.tls_alert.empty()) {
      // The peer ended the secure channel on purpose: a refusal, not a broken connection.
      response.error = net::kErrorTlsChannel;
      response.error_detail += " (TLS alert from the server: " + x.tls_alert + ")";
    }
  }
  response.error_description = net::SocketErrorDescription(response.error);
  if (!response.ok()) {
    // A reply whose transfer did not complete is no reply, whatever its status line said.
    response.status = 0;
    response.reason.clear();
  }
  if (response.status == 0 && response.ok()) {
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    response.status = static_cast<int>(code);
  }
  return response;
}

}  // namespace orvo::http
