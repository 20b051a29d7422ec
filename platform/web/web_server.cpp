// platform/web/web_server.cpp — the local web page server: a small HTTP/1.1 server of our own,
// because what a client may cost before a handler hears it (header lines and bytes, the time
// to send them, connections held) must be bounded, and the library it replaced stored every
// header line before any check.
#include "platform/web/web_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/rtl/erros_do_sistema.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace orvo::web {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kMensagemCorpoGrande = "Requisição maior que o limite de 1 MiB";
// The most threads that hear requests whose heads have arrived (started as requests come).
constexpr int kWorkers = 8;
// The least time between two answers held back for a pause (failed sign-ins) of one account:
// at most eight a second are given to it, however many of its clients guess at once.
constexpr std::chrono::milliseconds kHeldSpacing{125};
// How long a refusal, or an answer given after its pause, is read away before its connection
// closes (what the client still sends is read, so that the answer is not lost to a reset).
constexpr std::chrono::seconds kReadAwayTime{1};
// The most bytes read away from a connection whose answer is held or given.
constexpr size_t kMaxReadAway = 8 * kMaxBody;
// How often a held answer's client that ended its side of the connection is asked after.
constexpr std::chrono::milliseconds kAskAfterClient{100};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// The first value of a name among the fields; empty when absent.
std::string FirstValue(const Fields& list, std::string_view name) {
  for (const auto& [k, v] : list)
    if (k == name) return v;
  return {};
}

bool HasName(const Fields& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.first == name; });
}

}  // namespace

std::string WebRequest::Field(std::string_view name) const { return FirstValue(fields, name); }

bool WebRequest::HasField(std::string_view name) const { return HasName(fields, name); }

std::vector<std::string> WebRequest::Fields(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : fields)
    if (k == name) out.push_back(v);
  return out;
}

std::string WebRequest::Header(std::string_view name) const {
  auto it = headers.find(Lower(name));
  return it == headers.end() ? std::string() : it->second;
}

std::string WebRequest::Cookie(std::string_view name) const {
  const std::string cookies = Header("cookie");
  size_t pos = 0;
  while (pos < cookies.size()) {
    size_t fim = cookies.find(';', pos);
    if (fim == std::string::npos) fim = cookies.size();
    std::string_view par(cookies.data() + pos, fim - pos);
    while (!par.empty() && par.front() == ' ') par.remove_prefix(1);
    const size_t igual = par.find('=');
    if (igual != std::string_view::npos && par.substr(0, igual) == name) return std::string(par.substr(igual + 1));
    pos = fim + 1;
  }
  return {};
}

WebResponse WebResponse::Text(int status, std::string body) {
  WebResponse r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(body);
  return r;
}

WebResponse WebResponse::Json(std::string body) {
  WebResponse r;
  r.content_type = "application/json; charset=utf-8";
  r.body = std::move(body);
  return r;
}

WebResponse WebResponse::Redirect(std::string location) {
  WebResponse r;
  r.status = 303;
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

namespace {

// The body's form fields, or the address's query: name=value pairs joined by '&', with
// %-escapes and '+' for a space.
std::string Decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void ParseFields(std::string_view text, std::vector<std::pair<std::string, std::string>>& out) {
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('&', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(pos, end - pos);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      if (eq == std::string_view::npos)
        out.emplace_back(Decode(pair, true), "");
      else
        out.emplace_back(Decode(pair.substr(0, eq), true), Decode(pair.substr(eq + 1), true));
    }
    pos = end + 1;
  }
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// A header value as it may be written: no line break of a handler's text ends the header.
std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string Serialize(const WebResponse& r) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
  out += "Content-Type: " + OneLine(r.content_type) + "\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  out += "Connection: close\r\n";
  // Framed only by the console's own pages, never cached, the declared content type only.
  out += "X-Frame-Options: SAMEORIGIN\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\n"
         "Referrer-Policy: no-referrer\r\n";
  for (const auto& [k, v] : r.headers) out += OneLine(k) + ": " + OneLine(v) + "\r\n";
  out += "\r\n";
  out += r.body;
  return out;
}

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for the events or the deadline passes.
bool WaitReady(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool SendAll(int fd, std::string_view data, Clock::time_point deadline) {
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitReady(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// A request's body as its bytes arrive, for the length or the chunks it comes in, counted
// against the limit as it grows: the reading thread feeds it whatever a client sends, however
// slowly, and no thread waits on it.
class BodyAssembler {
 public:
  // Still waiting for bytes; otherwise 0 (the body is whole) or the status it is refused with.
  static constexpr int kIncomplete = -1;

  void ExpectLength(size_t size) {
    FChunked = false;
    FLeft = size;
    FState = size == 0 ? State::Done : State::Data;
  }
  void ExpectChunks() {
    FChunked = true;
    FState = State::Size;
  }
  int Feed(std::string_view bytes) {
    FBuf.append(bytes);
    for (;;) {
      switch (FState) {
        case State::Data: {
          const size_t take = std::min(FLeft, FBuf.size() - FPos);
          FBody.append(FBuf, FPos, take);
          FPos += take;
          FLeft -= take;
          if (FLeft > 0) return Incomplete();
          FState = FChunked ? State::DataEnd : State::Done;
          break;
        }
        case State::DataEnd:
          if (FBuf.size() - FPos < 2) return Incomplete();
          if (FBuf.compare(FPos, 2, "\r\n") != 0) return 400;
          FPos += 2;
          FState = State::Size;
          break;
        case State::Size: {
          std::string line;
          if (const int r = Line(line, 1024); r != 0) return r;
          const std::string size_text = line.substr(0, line.find(';'));
          if (size_text.empty() || size_text.size() > 8 ||
              size_text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return 400;
          const size_t size = std::stoul(size_text, nullptr, 16);
          if (FBody.size() + size > kMaxBody) return 413;
          FLeft = size;
          FState = size == 0 ? State::Trailer : State::Data;
          break;
        }
        case State::Trailer: {
          // Up to its blank line.
          std::string line;
          if (const int r = Line(line, kMaxRequestLine); r != 0) return r;
          if (line.empty()) {
            FState = State::Done;
          } else if (++FTrailerLines > kMaxHeaderLines) {
            return 400;
          }
          break;
        }
        case State::Done:
          return 0;
      }
    }
  }
  std::string Take() { return std::move(FBody); }

 private:
  enum class State { Size, Data, DataEnd, Trailer, Done };
  int Incomplete() {
    FBuf.erase(0, FPos);
    FPos = 0;
    return kIncomplete;
  }
  // A line without its CRLF, up to max bytes: 0 once it is in, or the status.
  int Line(std::string& line, size_t max) {
    const size_t eol = FBuf.find("\r\n", FPos);
    if (eol == std::string::npos) return FBuf.size() - FPos > max ? 400 : Incomplete();
    line.assign(FBuf, FPos, eol - FPos);
    FPos = eol + 2;
    return line.size() <= max ? 0 : 400;
  }
  State FState = State::Done;
  bool FChunked = false;
  size_t FLeft = 0;
  size_t FTrailerLines = 0;
  std::string FBuf;
  size_t FPos = 0;
  std::string FBody;
};

// A request whose headers have all arrived, waiting for a handler.
struct Pending {
  int fd = -1;
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;  // the bytes after the head, then the whole body
  std::string peer;
  sockaddr_in peer_addr{};
  int64_t account = -1;  // whose share of the requests it holds
};

// A connection the reading thread holds, before any worker hears it or after one is done with
// it: its head arriving, its body arriving, its answer held back for a pause, or a refused
// request's last bytes read away so that the refusal is not lost to a reset. A held answer whose
// client has closed its connection has no descriptor (fd -1) and stays until its pause is over.
struct Connection {
  enum class Phase { Head, Body, Held, Closing };
  int fd = -1;
  Phase phase = Phase::Head;
  std::string peer;
  sockaddr_in peer_addr{};
  // The account its client runs as, told by the system when it was accepted: a connection of
  // the account holding the most makes room for a new one.
  int64_t account = -1;
  std::string data;  // the head as it arrives; the answer of a held one
  Clock::time_point deadline;  // of the head, the body, the pause or the closing
  Pending request;  // once its head is in
  BodyAssembler body;
  size_t discarded = 0;
  // The account whose share of the requests it holds, from its answer held back until it is
  // closed and its pause over; none while its request arrives or once it was refused.
  std::optional<int64_t> share;
  // Whether what its client sends is still read: not once a held answer's client has ended its
  // side of the connection, or sent more than is read away.
  bool listening = true;
  // When a held answer's client that ended its side is next asked after (whether its program
  // closed the socket since); none when it is not.
  std::optional<Clock::time_point> ask_after;
};

std::string PeerAddress(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

// The accounts requests are counted by: the system's user id of the client, or one of these.
constexpr int64_t kAccountUnknown = -1;  // the system could not tell (every such client is one)
constexpr int64_t kClientGone = -2;      // the client's program had already closed its socket

// What the system tells of a loopback client's own socket, the other end of a connection:
// whether its program still has it open (a client that only ended its side of the connection
// still has), and the account that opened it.
struct PeerSocket {
  enum class State { Unknown, Open, Gone };
  State state = State::Unknown;
  int64_t account = kAccountUnknown;
};

// A socket to the system's table of connections (sock_diag); -1 when the system has none.
int OpenConnectionTable() { return socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_SOCK_DIAG); }

// The client's socket of a connection to this server's `port`, looked up by its addresses in
// the system's table; the question carries `seq` so that a late reply to an earlier one is
// passed over.
PeerSocket LookUpPeer(int table, const sockaddr_in& peer, int port, uint32_t seq) {
  PeerSocket out;
  if (table < 0) return out;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST;
  ask.header.nlmsg_seq = seq;
  ask.request.sdiag_family = AF_INET;
  ask.request.sdiag_protocol = IPPROTO_TCP;
  ask.request.idiag_states = ~0u;
  // The client's own end is the peer's address, its far end this server's.
  ask.request.id.idiag_sport = peer.sin_port;
  ask.request.id.idiag_dport = htons(static_cast<uint16_t>(port));
  ask.request.id.idiag_src[0] = peer.sin_addr.s_addr;
  inet_pton(AF_INET, kLoopback, &ask.request.id.idiag_dst[0]);
  ask.request.id.idiag_cookie[0] = ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(table, &ask, sizeof ask, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) !=
      static_cast<ssize_t>(sizeof ask))
    return out;
  // The system answers within the question's own call: the reply is there to be read.
  alignas(nlmsghdr) char buf[8192];
  for (;;) {
    ssize_t left = recv(table, buf, sizeof buf, MSG_DONTWAIT);
    if (left <= 0) return out;
    for (auto* h = reinterpret_cast<nlmsghdr*>(buf); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
      if (h->nlmsg_seq != seq) continue;
      if (h->nlmsg_type == NLMSG_ERROR) {
        // Not in the table: the connection is over.
        if (static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error == -ENOENT) {
          out.state = PeerSocket::State::Gone;
          out.account = kClientGone;
        }
        return out;
      }
      if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY) continue;
      const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
      // A socket no file holds any more (its program closed it, or ended) has no inode.
      if (found->idiag_inode == 0) {
        out.state = PeerSocket::State::Gone;
        out.account = kClientGone;
      } else {
        out.state = PeerSocket::State::Open;
        out.account = found->idiag_uid;
      }
      return out;
    }
  }
}

// The status a request's head is refused with; 0 when it is whole and well formed.
int ParseHead(const std::string& data, size_t end, Pending& out) {
  const size_t first = data.find("\r\n");
  const std::string_view line(data.data(), first);
  const size_t sp1 = line.find(' ');
  const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) return 400;
  out.method = std::string(line.substr(0, sp1));
  out.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  const std::string_view version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return 400;
  if (out.target.empty() || out.target.front() != '/') return 400;
  size_t pos = first + 2;
  while (pos < end) {
    const size_t eol = data.find("\r\n", pos);
    const std::string_view h(data.data() + pos, eol - pos);
    pos = eol + 2;
    const size_t colon = h.find(':');
    // A folded line or a name with spaces is not a header this server hears.
    if (colon == 0 || colon == std::string_view::npos || h.front() == ' ' || h.front() == '\t' ||
        h.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
      return 400;
    std::string_view value = h.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    out.headers.emplace_back(Lower(h.substr(0, colon)), std::string(value));
  }
  out.body = data.substr(end + 4);
  return 0;
}

// Whether the bytes so far break a limit of the head: the status to refuse it with, or 0.
int HeadOverLimit(const std::string& data) {
  const size_t first = data.find("\r\n");
  if ((first == std::string::npos ? data.size() : first) > kMaxRequestLine) return 414;
  size_t lines = 0;
  // The line ends of the request line, of the headers and of the blank line after them.
  for (size_t pos = data.find("\r\n"); pos != std::string::npos && lines <= kMaxHeaderLines + 2; pos = data.find("\r\n", pos + 2))
    ++lines;
  if (lines > kMaxHeaderLines + 2) return 431;
  const size_t end = data.find("\r\n\r\n");
  if ((end == std::string::npos ? data.size() : end + 4) > kMaxHeaderBytes) return 431;
  return 0;
}

std::string HeaderOf(const Pending& p, std::string_view name) {
  for (const auto& [k, v] : p.headers)
    if (k == name) return v;
  return {};
}

}  // namespace

std::string WebRequest::FormField(std::string_view name) const { return FirstValue(form, name); }

bool WebRequest::HasFormField(std::string_view name) const { return HasName(form, name); }

struct WebServer::Impl {
  struct Route {
    std::string method;
    std::string path;
    WebHandler handler;
  };
  // An answer a worker hands back to the reading thread, to be sent once its pause is over.
  struct HeldAnswer {
    int fd = -1;
    std::string bytes;
    Clock::time_point due;
    int64_t account = kAccountUnknown;
    sockaddr_in peer_addr{};
  };
  // An account's share of the requests: how many of its requests are being heard, held or read
  // away, and when the latest of its paused answers goes out.
  struct Share {
    size_t requests = 0;
    Clock::time_point last_due{};
  };
  std::vector<Route> routes;
  int listener = -1;
  int wake[2] = {-1, -1};
  int table = -1;          // the system's table of connections, asked by the reading thread
  uint32_t questions = 0;  // asked of it
  int port = 0;
  std::thread reader;
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Pending> queue;
  std::vector<HeldAnswer> handed;   // answers handed back, not yet taken by the reading thread
  std::map<int64_t, Share> shares;  // of the accounts with requests
  size_t requests = 0;              // of every account together
  size_t busy = 0;                  // requests queued or being heard
  bool stopping = false;
  std::atomic<bool> reader_stopping{false};

  const Route* Find(const std::string& method, const std::string& path) const {
    const Route* best = nullptr;
    for (const auto& r : routes) {
      if (r.method != method) continue;
      const bool match = r.path == path || (r.path.ends_with('/') && path.starts_with(r.path));
      if (match && (best == nullptr || r.path.size() > best->path.size())) best = &r;
    }
    return best;
  }

  void WakeReader() { (void)!write(wake[1], "w", 1); }

  // A share of the requests for the account: false when it, or every account together, has its
  // most. The mutex is held.
  bool TakeShare(int64_t account) {
    Share& s = shares[account];
    if (s.requests >= kMaxRequestsPerAccount || requests >= kMaxRequests) {
      if (s.requests == 0) shares.erase(account);
      return false;
    }
    ++s.requests;
    ++requests;
    return true;
  }
  // The mutex is held.
  void GiveBackShare(int64_t account) {
    const auto it = shares.find(account);
    if (it == shares.end()) return;
    --requests;
    if (--it->second.requests == 0) shares.erase(it);
  }
  void GiveBackShare(Connection& c) {
    if (!c.share) return;
    std::lock_guard lock(mutex);
    GiveBackShare(*c.share);
    c.share.reset();
  }
  // Closes a connection of the reading thread's whose answer is given: its share goes back.
  void Drop(Connection& c) {
    close(c.fd);
    c.fd = -1;
    GiveBackShare(c);
  }

  // Refuses a request with its answer: sent as far as the socket takes it at once, and what the
  // client still sends is read away for a moment before the connection closes (a head over its
  // limit is closed at once: its sender is not heard any further).
  static void Refuse(Connection& c, const WebResponse& response, bool read_away) {
    const std::string answer = Serialize(response);
    (void)send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    shutdown(c.fd, SHUT_WR);
    if (!read_away) {
      close(c.fd);
      c.fd = -1;
      return;
    }
    c.phase = Connection::Phase::Closing;
    c.deadline = Clock::now() + kReadAwayTime;
  }
  static void Refuse(Connection& c, int status, const std::string& message, bool read_away) {
    Refuse(c, WebResponse::Text(status, message), read_away);
  }
  static void RefuseHead(Connection& c, int status) {
    Refuse(c, status, "Requisição recusada (" + std::to_string(status) + ")", false);
  }
  static void RefuseBody(Connection& c, int status) {
    Refuse(c, status, status == 413 ? kMensagemCorpoGrande : "Requisição incompleta", true);
  }

  // A request whose head is in: refused at once when it can be told from the head, its body
  // awaited here when it has one, or handed to a worker.
  void Admit(Connection& c) {
    Pending& p = c.request;
    const std::string host = Lower(HeaderOf(p, "host"));
    const std::string suffix = ":" + std::to_string(port);
    const bool has_body = !HeaderOf(p, "content-length").empty() || !HeaderOf(p, "transfer-encoding").empty();
    auto refuse = [&](int status, const std::string& message) { Refuse(c, status, message, has_body); };
    if (c.peer != kLoopback || (host != kLoopback + suffix && host != "localhost" + suffix))
      return refuse(403, "Acesso negado");
    if (p.method != "GET" && p.method != "POST") return refuse(405, "Método não aceito");
    if (p.method != "POST") {
      p.body.clear();
      return Dispatch(c);
    }
    if (Lower(HeaderOf(p, "content-type")).starts_with("multipart/")) return refuse(415, "Formato de formulário não aceito");
    const std::string coding = Lower(HeaderOf(p, "transfer-encoding"));
    const std::string length = HeaderOf(p, "content-length");
    if (coding == "chunked") {
      c.body.ExpectChunks();
    } else if (!coding.empty()) {
      return refuse(501, "Requisição recusada (501)");
    } else if (length.size() > 12 || length.find_first_not_of("0123456789") != std::string::npos) {
      return refuse(400, "Requisição incompleta");
    } else {
      const unsigned long long size = length.empty() ? 0 : std::stoull(length);
      if (size > kMaxBody) return refuse(413, kMensagemCorpoGrande);
      c.body.ExpectLength(static_cast<size_t>(size));
    }
    c.phase = Connection::Phase::Body;
    c.deadline = Clock::now() + kBodyTime;
    std::string already = std::move(p.body);
    p.body.clear();
    TakeBody(c, already);
  }

  void TakeBody(Connection& c, std::string_view bytes) {
    const int status = c.body.Feed(bytes);
    if (status == BodyAssembler::kIncomplete) return;
    if (status != 0) return RefuseBody(c, status);
    c.request.body = c.body.Take();
    Dispatch(c);
  }

  // The whole request to the workers, on its account's share; the connection leaves the reading
  // thread's hands. Past the account's share it is answered 429 at once and no handler hears it:
  // a flood of one account's requests (of guessed access codes, whose answers are held back) never
  // takes the descriptors of the program or another account's turn, and none of its guesses is
  // judged before an earlier one's pause is over.
  void Dispatch(Connection& c) {
    // A client already gone is counted apart from every account (the system may not tell whose
    // it was).
    const int64_t account = LookUpPeer(table, c.peer_addr, port, ++questions).account;
    std::lock_guard lock(mutex);
    // Requests whose handlers wait (the owner's, for the main loop) are bounded too: past the
    // cap a whole request is told to come back rather than queued without end.
    if (busy >= kMaxConnections) return Refuse(c, 503, "Servidor ocupado; tente novamente", true);
    if (!TakeShare(account)) {
      WebResponse refusal = WebResponse::Text(429, "Requisições demais; tente novamente em instantes");
      refusal.headers.emplace_back("Retry-After", "1");
      return Refuse(c, refusal, true);
    }
    ++busy;
    c.request.fd = c.fd;
    c.request.peer = c.peer;
    c.request.peer_addr = c.peer_addr;
    c.request.account = account;
    c.fd = -1;
    queue.push_back(std::move(c.request));
    // The workers are started as requests come, one more whenever every one is busy: a
    // console nobody opens costs no thread but the reading one.
    if (busy > workers.size() && workers.size() < static_cast<size_t>(kWorkers))
      workers.emplace_back([this] {
        pthread_setname_np(pthread_self(), "web-trabalho");
        Work();
      });
    ready.notify_one();
  }

  // Which connection makes room for a new one: one of the account holding the most of the
  // connections counted against the cap, and of its own the one whose refusal is already given
  // (read away), else the oldest still sending its head, else the oldest still sending its body;
  // none (npos) when none is there. Another account's flood never closes a client's connection,
  // however briefly a busy machine keeps the client from sending its request once connected. A
  // held answer is never closed before its pause is over (a guess cut short would tell a wrong
  // code from a right one without the pause), nor one given after it while it is read away: they
  // are bounded by their accounts' shares instead.
  // Only the first `heard` connections are looked at: one accepted in the same burst has not been
  // read yet, and closing it would let a flood of new connections push out a client (the owner
  // among them) before its head could be read. When the account holding the most has none of
  // those yet, none makes room until the next pass has read them.
  static size_t Evictable(const std::vector<Connection>& conns, size_t heard) {
    std::map<int64_t, size_t> held;
    for (const auto& c : conns)
      if (!c.share) ++held[c.account];
    const auto most = std::max_element(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == held.end()) return std::string::npos;
    for (const auto phase : {Connection::Phase::Closing, Connection::Phase::Head, Connection::Phase::Body})
      for (size_t i = 0; i < std::min(heard, conns.size()); ++i)
        if (conns[i].phase == phase && !conns[i].share && conns[i].account == most->first) return i;
    return std::string::npos;
  }

  // What a held answer's client sends is read away. A client that closed its connection (its
  // program closed the socket, or ended) lets the descriptor go at once, the pause running on
  // without it; one that only ended its side still waits for the answer, and gets it. The end of
  // its side comes before its program lets the socket go, so the system is asked after it again
  // while the pause runs.
  void Listen(Connection& c, short events) {
    bool gone = (events & (POLLERR | POLLHUP)) != 0;  // reset
    if (!gone && events != 0) {
      char buf[16384];
      const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        c.discarded += static_cast<size_t>(n);
        c.listening = c.discarded <= kMaxReadAway;
      } else if (n == 0) {
        c.listening = false;
        c.ask_after = Clock::now();
      } else {
        gone = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
      }
    }
    if (!gone && c.ask_after && Clock::now() >= *c.ask_after) {
      const PeerSocket::State state = LookUpPeer(table, c.peer_addr, port, ++questions).state;
      gone = state == PeerSocket::State::Gone;
      // A system that cannot tell is not asked again.
      c.ask_after.reset();
      if (state == PeerSocket::State::Open) c.ask_after = Clock::now() + kAskAfterClient;
    }
    if (gone) {
      close(c.fd);
      c.fd = -1;
    }
  }

  // The first descriptor number the server leaves to the rest of the program: the last quarter
  // of the process's limit is never taken by a client of the page.
  static long long FirstReserved() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return std::numeric_limits<int>::max();
    return static_cast<long long>(r.rlim_cur - r.rlim_cur / 4);
  }

  // Accepts connections, reads their heads and bodies, holds back paused answers and reads
  // away refused requests, all on one thread: a client costs a buffer within the limits and is
  // dropped when its time is up, and no worker is given a request before it is whole.
  void Read() {
    std::vector<Connection> conns;  // oldest first
    Clock::time_point accept_paused_until{};
    std::vector<pollfd> fds;
    while (!reader_stopping) {
      fds.clear();
      const bool accepting = Clock::now() >= accept_paused_until;
      fds.push_back({wake[0], POLLIN, 0});
      fds.push_back({accepting ? listener : -1, POLLIN, 0});
      // A held answer's connection is watched too, so that one its client closed is let go.
      for (const auto& c : conns) fds.push_back({c.fd, static_cast<short>(c.listening ? POLLIN : 0), 0});
      long long timeout = 1000;
      const auto now = Clock::now();
      for (const auto& c : conns)
        for (const auto when : {c.deadline, c.ask_after.value_or(c.deadline)})
          timeout = std::min<long long>(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count() + 1);
      if (poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(timeout, 0))) < 0 && errno != EINTR) break;
      if (fds[0].revents != 0) {
        char buf[256];
        while (read(wake[0], buf, sizeof buf) > 0) {
        }
        if (reader_stopping) break;
      }
      const size_t polled = conns.size();
      {
        std::lock_guard lock(mutex);
        for (auto& h : handed) {
          Connection c;
          c.fd = h.fd;
          c.phase = Connection::Phase::Held;
          c.data = std::move(h.bytes);
          c.deadline = h.due;
          c.share = h.account;
          c.peer_addr = h.peer_addr;
          conns.push_back(std::move(c));
        }
        handed.clear();
      }
      for (size_t i = 0; i < conns.size(); ++i) {
        Connection& c = conns[i];
        const short events = i < polled ? fds[i + 2].revents : 0;
        const bool readable = events != 0;
        switch (c.phase) {
          case Connection::Phase::Head:
            if (readable) ReadHead(c);
            break;
          case Connection::Phase::Body:
            if (readable) {
              char buf[16384];
              const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
              if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                close(c.fd);
                c.fd = -1;
              } else if (n > 0) {
                TakeBody(c, std::string_view(buf, static_cast<size_t>(n)));
              }
            }
            break;
          case Connection::Phase::Held:
            if (c.fd >= 0) Listen(c, events);
            if (Clock::now() >= c.deadline) {
              c.phase = Connection::Phase::Closing;
              if (c.fd >= 0) {
                (void)send(c.fd, c.data.data(), c.data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                shutdown(c.fd, SHUT_WR);
                c.data.clear();
                c.listening = true;
                c.deadline = Clock::now() + kReadAwayTime;
              } else {
                GiveBackShare(c);  // its client gone, its pause is over
              }
            }
            break;
          case Connection::Phase::Closing:
            if (readable) {
              char buf[16384];
              const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
              if (n > 0) c.discarded += static_cast<size_t>(n);
              if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || c.discarded > kMaxReadAway) Drop(c);
            }
            break;
        }
        if (c.fd >= 0 && c.phase != Connection::Phase::Held && Clock::now() >= c.deadline) {
          if (c.phase == Connection::Phase::Head) {
            RefuseHead(c, 408);
          } else if (c.phase == Connection::Phase::Body) {
            RefuseBody(c, 400);
          } else {
            Drop(c);
          }
        }
      }
      std::erase_if(conns, [](const Connection& c) { return c.fd < 0 && c.phase != Connection::Phase::Held; });
      if (!accepting || fds[1].revents == 0) continue;
      size_t heard = conns.size();  // the connections this pass has read from
      // Those that count against the cap: every one but the requests on their accounts' shares.
      auto open = static_cast<size_t>(std::count_if(conns.begin(), conns.end(), [](const Connection& k) { return !k.share; }));
      const long long reserved = FirstReserved();
      for (int i = 0; i < 16; ++i) {
        // A new connection is always heard: past the cap another makes room for it. When none can
        // yet, the new ones wait in the system's queue for the next pass.
        const size_t out = open >= kMaxConnections ? Evictable(conns, heard) : std::string::npos;
        if (open >= kMaxConnections && out == std::string::npos) break;
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
          // Out of descriptors: the console waits a moment rather than spin on the pending one.
          if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            accept_paused_until = Clock::now() + std::chrono::milliseconds(100);
          break;
        }
        if (fd >= reserved) {
          // The program is short of descriptors: the ones left are its own, not the page's.
          close(fd);
          accept_paused_until = Clock::now() + std::chrono::milliseconds(100);
          break;
        }
        if (out != std::string::npos) {
          close(conns[out].fd);
          conns.erase(conns.begin() + static_cast<std::ptrdiff_t>(out));
          --heard;
          --open;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Connection c;
        c.fd = fd;
        c.peer = PeerAddress(addr);
        c.peer_addr = addr;
        c.account = LookUpPeer(table, addr, port, ++questions).account;
        c.deadline = Clock::now() + kHeaderTime;
        conns.push_back(std::move(c));
        ++open;
      }
    }
    for (auto& c : conns)
      if (c.fd >= 0) close(c.fd);
  }

  void ReadHead(Connection& c) {
    char buf[4096];
    const size_t room = kMaxHeaderBytes + 1 - std::min(c.data.size(), kMaxHeaderBytes);
    const ssize_t n = recv(c.fd, buf, std::min(room, sizeof buf), 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
      close(c.fd);
      c.fd = -1;
      return;
    }
    if (n > 0) c.data.append(buf, static_cast<size_t>(n));
    if (const int status = HeadOverLimit(c.data); status != 0) return RefuseHead(c, status);
    const size_t end = c.data.find("\r\n\r\n");
    if (end == std::string::npos) return;
    if (const int status = ParseHead(c.data, end, c.request); status != 0) return RefuseHead(c, status);
    c.data.clear();
    Admit(c);
  }

  void Work() {
    for (;;) {
      Pending p;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        p = std::move(queue.front());
        queue.pop_front();
      }
      const WebResponse response = Serve(p);
      if (response.pause > std::chrono::milliseconds::zero()) {
        // Held back by the reading thread's clock: this worker is free at once. However many of
        // an account's clients ask at once, its paused answers go out kHeldSpacing apart at the
        // least; another account's are never queued behind them. The request keeps its share
        // until its answer is given and read away.
        std::lock_guard lock(mutex);
        Share& s = shares[p.account];
        s.last_due = std::max(Clock::now() + response.pause, s.last_due + kHeldSpacing);
        handed.push_back({p.fd, Serialize(response), s.last_due, p.account, p.peer_addr});
        --busy;
        WakeReader();
        continue;
      }
      SendAll(p.fd, Serialize(response), Clock::now() + kBodyTime);
      {
        // The answer is out: its share goes back before its client can see the answer end, so
        // the request the client sends next is never refused for this one's share.
        std::lock_guard lock(mutex);
        GiveBackShare(p.account);
      }
      shutdown(p.fd, SHUT_WR);
      close(p.fd);
      std::lock_guard lock(mutex);
      --busy;
    }
  }

  WebResponse Serve(Pending& p) {
    WebRequest request;
    request.method = p.method;
    const size_t question = p.target.find('?');
    request.path = Decode(std::string_view(p.target).substr(0, question), false);
    if (request.path.find('\0') != std::string::npos) return WebResponse::Text(400, "Requisição recusada (400)");
    if (question != std::string::npos) ParseFields(std::string_view(p.target).substr(question + 1), request.fields);
    request.remote_addr = p.peer;
    for (auto& [k, v] : p.headers) request.headers.emplace(k, v);
    if (!p.body.empty() && Lower(HeaderOf(p, "content-type")).starts_with("application/x-www-form-urlencoded")) {
      ParseFields(p.body, request.form);
      request.fields.insert(request.fields.end(), request.form.begin(), request.form.end());
    }
    const Route* route = Find(request.method, request.path);
    if (route == nullptr) return WebResponse::Text(404, "Não encontrado");
    try {
      return route->handler(request);
    } catch (const std::exception& e) {
      return WebResponse::Text(500, e.what());
    }
  }
};

WebServer::WebServer() : FImpl(std::make_unique<Impl>()) {}

WebServer::~WebServer() { Stop(); }

void WebServer::Handle(std::string method, std::string path, WebHandler handler) {
  FImpl->routes.push_back({std::move(method), std::move(path), std::move(handler)});
}

std::string WebServer::Address() const { return "http://" + std::string(kLoopback) + ":" + std::to_string(FPort) + "/"; }

int WebServer::Start(int port) {
  Bind(port);
  Serve();
  return FPort;
}

int WebServer::ListeningSocket() const { return FImpl->listener; }

bool WebServer::Serving() const { return FImpl->reader.joinable(); }

void WebServer::Serve() {
  Impl& impl = *FImpl;
  if (impl.listener < 0 || impl.reader.joinable()) return;
  impl.reader = std::thread([&impl] {
    pthread_setname_np(pthread_self(), "web-leitura");
    impl.Read();
  });
}

int WebServer::Bind(int port) {
  Stop();
  Impl& impl = *FImpl;
  // The port is this server's alone: no other socket may share it (no SO_REUSEPORT), so a
  // second program naming it fails here instead of splitting the clients with this one.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0)
    throw std::runtime_error(std::string("Não foi possível abrir um socket: ") + orvo::rtl::DescricaoErroDoSistema(errno));
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);  // a restart while old connections linger
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, kLoopback, &addr.sin_addr);
  // The system's longest queue of connections waiting to be accepted: a burst of them waits there
  // in order to be taken (and, past the cap, to push out an older one) instead of filling a short
  // queue, past which the system drops every new connection's first packet, the owner's too, and
  // the client tries again only a second or more later.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, SOMAXCONN) != 0) {
    const int error = errno;
    close(fd);
    std::string message = "Não foi possível abrir a porta " + std::to_string(port) + " em " + kLoopback;
    const std::string holder = error == EADDRINUSE ? PortHolder(port) : std::string();
    message += holder.empty() ? ": " + orvo::rtl::DescricaoErroDoSistema(error) : ": em uso pelo " + holder;
    throw std::runtime_error(message);
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  if (pipe2(impl.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(fd);
    throw std::runtime_error(std::string("Não foi possível iniciar o servidor: ") +
                             orvo::rtl::DescricaoErroDoSistema(errno));
  }
  impl.listener = fd;
  // Without the system's table of connections every client counts as one account.
  impl.table = OpenConnectionTable();
  impl.port = FPort = ntohs(addr.sin_port);
  impl.stopping = false;
  impl.reader_stopping = false;
  return FPort;
}

void WebServer::Stop() {
  Impl& impl = *FImpl;
  if (impl.listener < 0) return;
  impl.reader_stopping = true;
  impl.WakeReader();
  if (impl.reader.joinable()) impl.reader.join();
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.ready.notify_all();
  for (auto& w : impl.workers) w.join();
  impl.workers.clear();
  for (auto& p : impl.queue) close(p.fd);
  impl.queue.clear();
  for (auto& h : impl.handed) close(h.fd);
  impl.handed.clear();
  impl.shares.clear();
  impl.requests = 0;
  impl.busy = 0;
  close(impl.listener);
  close(impl.wake[0]);
  close(impl.wake[1]);
  if (impl.table >= 0) close(impl.table);
  impl.listener = impl.wake[0] = impl.wake[1] = impl.table = -1;
}

std::string PortHolder(int port) {
  // The listening socket's inode and owner, from the kernel's table of TCP sockets.
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);
  unsigned long inode = 0;
  long uid = -1;
  while (std::getline(table, line)) {
    std::istringstream in(line);
    std::string slot, local, remote, state, queues, timer, retransmits;
    long owner = -1;
    int timeout = 0;
    unsigned long node = 0;
    if (!(in >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> owner >> timeout >> node)) continue;
    const size_t colon = local.find(':');
    if (colon == std::string::npos || state != "0A") continue;  // listening
    if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    inode = node;
    uid = owner;
    break;
  }
  if (uid < 0) return {};
  // The process holding it, when this account may see its descriptors.
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  std::error_code ec;
  for (const auto& proc : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = proc.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e2;
    for (const auto& fd : std::filesystem::directory_iterator(proc.path() / "fd", e2)) {
      std::error_code e3;
      if (std::filesystem::read_symlink(fd.path(), e3).string() != wanted) continue;
      std::string name;
      std::getline(std::ifstream(proc.path() / "comm"), name);
      return "processo " + pid + " (" + name + ")";
    }
  }
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(static_cast<uid_t>(uid), &pw, buf, sizeof buf, &found) == 0 && found != nullptr)
    return std::string("conta ") + found->pw_name;
  return "conta " + std::to_string(uid);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;  // never closes a script block it is written into
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string EscapeUrl(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace orvo::web
