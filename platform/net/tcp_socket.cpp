#include "platform/net/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <vector>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/net/name_resolution.h"
#include "platform/net/socket_error.h"
#include "platform/net/wait_interrupt.h"
#include "platform/openssl/handles.h"

namespace orvo::net {
namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long Deadline(int timeout_ms) { return timeout_ms < 0 ? -1 : NowMs() + timeout_ms; }

// Whether a deadline (not "none") has passed.
bool Expired(long long deadline_ms) { return deadline_ms >= 0 && NowMs() >= deadline_ms; }

// OpenSSL writes to the socket with write(), which raises SIGPIPE when the peer has gone; the signal
// is held back in this thread while OpenSSL runs and a SIGPIPE it caused is discarded, so the failure
// comes back as an error instead of ending the program.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeGuard() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        timespec zero{0, 0};
        sigtimedwait(&pipe_, nullptr, &zero);
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
};

std::string AddressText(const sockaddr_storage& sa) {
  char text[INET6_ADDRSTRLEN] = "";
  if (sa.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(sa).sin_addr, text, sizeof text);
  else if (sa.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(sa).sin6_addr, text, sizeof text);
  return text;
}

uint16_t AddressPort(const sockaddr_storage& sa) {
  if (sa.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(sa).sin_port);
  if (sa.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(sa).sin6_port);
  return 0;
}

bool IsIpLiteral(const std::string& name) {
  unsigned char buf[sizeof(in6_addr)];
  return inet_pton(AF_INET, name.c_str(), buf) == 1 || inet_pton(AF_INET6, name.c_str(), buf) == 1;
}

}  // namespace

TcpSocket::TcpSocket(int fd) : fd_(fd), open_(fd >= 0) {}

TcpSocket::~TcpSocket() { Close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept { *this = std::move(other); }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    open_ = other.open_.load();
    ssl_ = other.ssl_;
    buffer_ = std::move(other.buffer_);
    Interruptible = other.Interruptible;
    last_error_ = other.last_error_;
    last_detail_ = std::move(other.last_detail_);
    other.fd_ = -1;
    other.open_ = false;
    other.ssl_ = nullptr;
  }
  return *this;
}

bool TcpSocket::Fail(int code, std::string detail) {
  last_error_ = code;
  last_detail_ = std::move(detail);
  return false;
}

void TcpSocket::Succeed() {
  last_error_ = 0;
  last_detail_.clear();
}

std::string TcpSocket::LastErrorDesc() const {
  std::string desc = SocketErrorDescription(last_error_);
  if (!last_detail_.empty()) desc += ": " + last_detail_;
  return desc;
}

bool TcpSocket::WaitFor(short events, long long deadline_ms, bool interruptible) {
  for (;;) {
    if (fd_ < 0) return Fail(kErrorNotSocket);
    int wait = -1;
    if (deadline_ms >= 0) {
      long long left = deadline_ms - NowMs();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    if (interruptible && WaitsInterrupted()) return Fail(kErrorInterrupted);
    std::vector<pollfd> p = interruptible ? WaitInterruptPollFds() : std::vector<pollfd>();
    p.insert(p.begin(), pollfd{fd_, events, 0});
    int n = ::poll(p.data(), p.size(), wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(SocketErrorFromErrno(errno));
    }
    if (n == 0) return Fail(kErrorTimedOut);
    if (p[0].revents & POLLNVAL) return Fail(kErrorNotSocket);
    if (p[0].revents == 0) return Fail(kErrorInterrupted);
    return true;
  }
}

void TcpSocket::Release() {
  if (ssl_) {
    SSL_free(ssl_);
    ssl_ = nullptr;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
  buffer_.clear();
}

bool TcpSocket::Connect(const std::string& host, uint16_t port, int timeout_ms) {
  Close();
  Succeed();
  long long deadline = Deadline(timeout_ms);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The look-up shares the connection's deadline.
  AddressList found;
  if (int rc = ResolveAddresses(host, std::to_string(port), hints, timeout_ms, Interruptible, found); rc != 0) {
    if (rc == kErrorTimedOut) return Fail(rc, "the name " + host + " was not resolved within " + std::to_string(timeout_ms) + " ms");
    return Fail(rc);
  }
  int error = kErrorConnectionRefused;
  for (addrinfo* a = found.get(); a; a = a->ai_next) {
    fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd_ < 0) {
      error = SocketErrorFromErrno(errno);
      continue;
    }
    if (::connect(fd_, a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        error = SocketErrorFromErrno(errno);
        Release();
        continue;
      }
      if (!WaitFor(POLLOUT, deadline)) {
        error = last_error_;
        Release();
        if (error == kErrorTimedOut) break;
        continue;
      }
      int so_error = 0;
      socklen_t len = sizeof so_error;
      ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &so_error, &len);
      if (so_error != 0) {
        error = SocketErrorFromErrno(so_error);
        Release();
        continue;
      }
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    open_ = true;
    Succeed();
    return true;
  }
  return Fail(error);
}

bool TcpSocket::Bind(const std::string& ip, uint16_t port, int backlog) {
  Close();
  Succeed();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(ip.empty() ? nullptr : ip.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) return Fail(rc == EAI_NONAME ? kErrorAddressNotAvailable : SocketErrorFromResolver(rc));
  AddressList list(found);
  fd_ = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
  if (fd_ < 0) return Fail(SocketErrorFromErrno(errno));
  int one = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd_, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd_, backlog) != 0) {
    int err = SocketErrorFromErrno(errno);
    Release();
    return Fail(err);
  }
  open_ = true;
  return true;
}

TcpSocket TcpSocket::Accept(int timeout_ms) {
  Succeed();
  long long deadline = Deadline(timeout_ms);
  for (;;) {
    if (!open_) {
      Fail(kErrorNotSocket);
      return TcpSocket();
    }
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      return TcpSocket(fd);
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail(SocketErrorFromErrno(errno));
      return TcpSocket();
    }
    if (!WaitFor(POLLIN, deadline)) return TcpSocket();
  }
}

bool TcpSocket::StartTls(const TlsContext& context, const std::string& peer_name, int timeout_ms) {
  Succeed();
  if (!open_) return Fail(kErrorNotConnected);
  if (!context.get()) return Fail(kErrorTlsChannel, context.error());
  if (ssl_) return Fail(kErrorTlsChannel, "TLS already started");
  buffer_.clear();  // plain bytes that came before the switch are not trusted
  long long deadline = Deadline(timeout_ms);
  ERR_clear_error();
  ssl_ = SSL_new(context.get());
  if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) return Fail(kErrorTlsChannel, OpenSslErrorText());
  bool client = context.role() == TlsRole::Client;
  if (client && !peer_name.empty()) {
    bool ip = IsIpLiteral(peer_name);
    if (!ip) SSL_set_tlsext_host_name(ssl_, peer_name.c_str());
    if (context.verify_peer()) {
      X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
      if (ip)
        X509_VERIFY_PARAM_set1_ip_asc(param, peer_name.c_str());
      else
        X509_VERIFY_PARAM_set1_host(param, peer_name.c_str(), 0);
    }
  }
  for (;;) {
    int rc;
    {
      SigpipeGuard guard;
      rc = client ? SSL_connect(ssl_) : SSL_accept(ssl_);
    }
    if (rc == 1) return true;
    int err = SSL_get_error(ssl_, rc);
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
      if (!WaitFor(err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline)) break;
      continue;
    }
    long verify = SSL_get_verify_result(ssl_);
    if (client && verify != X509_V_OK) {
      Fail(SocketErrorFromCertificateCheck(verify), X509_verify_cert_error_string(verify));
    } else if (err == SSL_ERROR_SYSCALL && errno != 0) {
      Fail(SocketErrorFromErrno(errno));
    } else {
      std::string detail = OpenSslErrorText();
      Fail(kErrorTlsChannel, detail.empty() ? "the peer ended the TLS handshake" : detail);
    }
    break;
  }
  SSL_free(ssl_);
  ssl_ = nullptr;
  return false;
}

bool TcpSocket::Send(std::string_view bytes, int timeout_ms) { return SendBytes(bytes, timeout_ms, Interruptible); }

bool TcpSocket::SendUnlessInterrupted(std::string_view bytes, int timeout_ms) { return SendBytes(bytes, timeout_ms, true); }

bool TcpSocket::SendBytes(std::string_view bytes, int timeout_ms, bool interruptible) {
  Succeed();
  long long deadline = Deadline(timeout_ms);
  while (!bytes.empty()) {
    if (!open_) return Fail(kErrorNotConnected);
    if (ssl_) {
      ERR_clear_error();
      int n;
      {
        SigpipeGuard guard;
        n = SSL_write(ssl_, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 1 << 30)));
      }
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      int err = SSL_get_error(ssl_, n);
      if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
        if (!WaitFor(err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline, interruptible)) return false;
        continue;
      }
      if (err == SSL_ERROR_SYSCALL && errno != 0) return Fail(SocketErrorFromErrno(errno));
      return Fail(kErrorConnectionReset, OpenSslErrorText());
    }
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Fail(SocketErrorFromErrno(errno));
    if (!WaitFor(POLLOUT, deadline, interruptible)) return false;
  }
  return true;
}

bool TcpSocket::WaitSent(int timeout_ms) {
  Succeed();
  if (!open_) return Fail(kErrorNotConnected);
  constexpr int kPassoMs = 50;
  int held = -1;
  long long deadline = Deadline(timeout_ms);
  for (;;) {
    // A peer that reset the connection takes nothing more, though the bytes it never took still
    // count as held: the wait ends with its error, not at the deadline.
    pollfd estado{fd_, 0, 0};
    if (::poll(&estado, 1, 0) > 0 && (estado.revents & (POLLERR | POLLHUP))) {
      int erro = 0;
      socklen_t tamanho = sizeof erro;
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro != 0)
        return Fail(SocketErrorFromErrno(erro));
      return Fail(kErrorConnectionReset);
    }
    int now_held = 0;
    // A socket that cannot tell has nothing to wait for.
    if (::ioctl(fd_, TIOCOUTQ, &now_held) != 0 || now_held == 0) return true;
    if (now_held != held) {
      held = now_held;
      deadline = Deadline(timeout_ms);
    }
    if (Interruptible && WaitsInterrupted()) return Fail(kErrorInterrupted);
    if (Expired(deadline)) return Fail(kErrorTimedOut);
    std::vector<pollfd> p = Interruptible ? WaitInterruptPollFds() : std::vector<pollfd>();
    ::poll(p.data(), p.size(), kPassoMs);
  }
}

bool TcpSocket::Fill(long long deadline_ms) {
  char chunk[16384];
  for (;;) {
    if (!open_) return Fail(kErrorNotConnected);
    if (ssl_) {
      ERR_clear_error();
      int n;
      {
        SigpipeGuard guard;
        n = SSL_read(ssl_, chunk, sizeof chunk);
      }
      if (n > 0) {
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
      }
      int err = SSL_get_error(ssl_, n);
      if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
        if (!WaitFor(err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline_ms)) return false;
        continue;
      }
      if (err == SSL_ERROR_SYSCALL && errno != 0) return Fail(SocketErrorFromErrno(errno));
      if (err == SSL_ERROR_ZERO_RETURN || err == SSL_ERROR_SYSCALL) return Fail(kErrorConnectionReset);
      return Fail(kErrorConnectionReset, OpenSslErrorText());
    }
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n == 0) return Fail(kErrorConnectionReset);  // the peer closed the connection
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Fail(SocketErrorFromErrno(errno));
    if (!WaitFor(POLLIN, deadline_ms)) return false;
  }
}

bool TcpSocket::WaitReadable(int timeout_ms) {
  Succeed();
  if (!buffer_.empty() || (ssl_ && SSL_pending(ssl_) > 0)) return true;
  if (!open_) return Fail(kErrorNotConnected);
  if (WaitFor(POLLIN, Deadline(timeout_ms))) return true;
  if (last_error_ == kErrorTimedOut) Succeed();  // nothing waiting is no error
  return false;
}

std::string TcpSocket::RecvPacket(int timeout_ms) {
  Succeed();
  if (buffer_.empty() && !Fill(Deadline(timeout_ms))) return "";
  return std::exchange(buffer_, std::string());
}

std::string TcpSocket::RecvTerminated(std::string_view terminator, int timeout_ms, size_t max_bytes) {
  if (terminator.empty()) return RecvPacket(timeout_ms);
  Succeed();
  long long deadline = Deadline(timeout_ms);
  size_t searched = 0;
  bool expired = false;
  for (;;) {
    size_t at = buffer_.find(terminator, searched);
    if (at != std::string::npos && at > max_bytes) {
      Fail(kErrorNoBufferSpace);
      return "";
    }
    if (at != std::string::npos) {
      std::string message = buffer_.substr(0, at);
      buffer_.erase(0, at + terminator.size());
      return message;
    }
    if (buffer_.size() >= terminator.size()) searched = buffer_.size() - terminator.size() + 1;
    // A peer that keeps sending without the terminator is cut off at the length limit and at
    // the deadline too.
    if (buffer_.size() - std::min(buffer_.size(), terminator.size() - 1) > max_bytes) {
      Fail(kErrorNoBufferSpace);
      return "";
    }
    if (expired) {
      Fail(kErrorTimedOut);
      return "";
    }
    if (!Fill(deadline)) return "";
    expired = Expired(deadline);
  }
}

std::string TcpSocket::RecvLine(int timeout_ms) {
  std::string line = RecvTerminated("\n", timeout_ms);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string TcpSocket::RecvBytes(size_t count, int timeout_ms) {
  Succeed();
  long long deadline = Deadline(timeout_ms);
  while (buffer_.size() < count) {
    if (!Fill(deadline)) return "";
    if (buffer_.size() < count && Expired(deadline)) {
      Fail(kErrorTimedOut);
      return "";
    }
  }
  std::string bytes = buffer_.substr(0, count);
  buffer_.erase(0, count);
  return bytes;
}

void TcpSocket::Shutdown() {
  if (open_.exchange(false) && fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TcpSocket::Close() {
  if (ssl_ && open_) {
    SigpipeGuard guard;
    SSL_shutdown(ssl_);  // the close notice; the peer's answer is not awaited
    ERR_clear_error();
  }
  Release();
}

bool TcpSocket::SetLinger(bool on, int seconds) {
  Succeed();
  linger l{on ? 1 : 0, seconds};
  if (fd_ < 0) return Fail(kErrorNotSocket);
  if (::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) return Fail(SocketErrorFromErrno(errno));
  return true;
}

std::string TcpSocket::LocalAddress() const {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return "";
  return AddressText(sa);
}

uint16_t TcpSocket::LocalPort() const {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return AddressPort(sa);
}

std::string TcpSocket::PeerAddress() const {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return "";
  return AddressText(sa);
}

uint16_t TcpSocket::PeerPort() const {
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return AddressPort(sa);
}

std::string TcpSocket::PeerCertificateSubject() const {
  if (!ssl_) return "";
  openssl::X509Ptr cert(SSL_get1_peer_certificate(ssl_));
  if (!cert) return "";
  std::string subject;
  if (openssl::BioPtr bio{BIO_new(BIO_s_mem())}) {
    X509_NAME_print_ex(bio.get(), X509_get_subject_name(cert.get()), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    long len = BIO_get_mem_data(bio.get(), &data);
    subject.assign(data, static_cast<size_t>(len));
  }
  return subject;
}

}  // namespace orvo::net
