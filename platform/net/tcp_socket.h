// platform/net/tcp_socket.h — a blocking TCP socket with optional TLS and time-outs.
//
// Every call blocks until it is done, fails, or its time-out passes; time-outs are in milliseconds,
// kWaitForever waits without limit and 0 only looks. Failures never throw: the call returns false
// (or an empty text) and LastError() holds the socket number of socket_error.h (10060 for a
// time-out, 10054 when the peer closed or reset the connection...) with LastErrorDesc().
// The same class listens and accepts (Bind, Accept), as server code needs both kinds.
//
// Threads: one thread uses a socket at a time, except that Shutdown() may be called from any thread
// to wake and end a wait in progress, and a plain (non-TLS) socket may Send() from one thread while
// another receives.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/tls_context.h"

struct ssl_st;  // OpenSSL's SSL

namespace orvo::net {

inline constexpr int kWaitForever = -1;

class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Client: resolves the host and connects to the first address that answers within the time-out.
  bool Connect(const std::string& host, uint16_t port, int timeout_ms);

  // Server: binds to the address (an IP text; "0.0.0.0" for every interface) and port (0 for a free
  // one, see LocalPort()) and listens.
  bool Bind(const std::string& ip, uint16_t port, int backlog = 64);
  // Waits for a connection and accepts it; the new socket is open on success.
  TcpSocket Accept(int timeout_ms);

  // Starts TLS on the open connection: right after Connect/Accept, or later on a plain dialogue
  // (STARTTLS). A client context checks the server against peer_name (a host name or an IP text)
  // when it verifies; peer_name is also sent as the server name. Any data already received on the
  // plain connection is dropped, as the protocol requires.
  bool StartTls(const TlsContext& context, const std::string& peer_name, int timeout_ms);
  bool IsTls() const { return ssl_ != nullptr; }

  // Sends every byte.
  bool Send(std::string_view bytes, int timeout_ms = kWaitForever);
  // Send whose waits also end when the program's waits are interrupted (kErrorInterrupted), on a
  // socket that is otherwise not Interruptible: a thread sending to a connection another thread
  // receives on, whose own waits go on until it is told to stop.
  bool SendUnlessInterrupted(std::string_view bytes, int timeout_ms);
  // Waits until the peer has taken every byte sent (the system's send buffer, which may hold
  // megabytes, is empty), so that a reply's time can count from there: fails with
  // kErrorTimedOut when `timeout_ms` passes without the peer taking any of them, at once with
  // the connection's error when the peer resets it.
  bool WaitSent(int timeout_ms);
  // True when data (or the peer's close) is waiting; false after the time-out, without an error.
  bool WaitReadable(int timeout_ms);
  // Whatever arrives first (at least one byte).
  std::string RecvPacket(int timeout_ms);
  // Bytes up to the terminator, which is consumed and not returned; the time-out covers the whole
  // message. A message longer than `max_bytes` fails with kErrorNoBufferSpace once that much has
  // come without the terminator. On a failure the bytes read so far stay for the next call.
  std::string RecvTerminated(std::string_view terminator, int timeout_ms, size_t max_bytes = SIZE_MAX);
  // One text line ended by LF, without the LF and a CR before it.
  std::string RecvLine(int timeout_ms);
  // Exactly count bytes.
  std::string RecvBytes(size_t count, int timeout_ms);

  // Ends the connection's traffic and wakes a wait in progress; safe from any thread. The socket
  // counts as closed from here on.
  void Shutdown();
  // Releases the connection (TLS close notice first). Only the owning thread closes.
  void Close();
  bool IsOpen() const { return open_.load(); }

  // Linger on close: on with 0 seconds resets the connection instead of a graceful close.
  bool SetLinger(bool on, int seconds);

  int LastError() const { return last_error_; }
  std::string LastErrorDesc() const;

  std::string LocalAddress() const;
  uint16_t LocalPort() const;
  std::string PeerAddress() const;
  uint16_t PeerPort() const;
  // The subject of the certificate the peer presented over TLS (RFC 2253 form), empty for none.
  std::string PeerCertificateSubject() const;
  int Handle() const { return fd_; }

  // A device's connection: its waits end when the program's waits are interrupted
  // (platform/net/wait_interrupt.h), failing with kErrorInterrupted. Off for the other
  // connections, which finish what they are doing when the program ends.
  bool Interruptible = false;

 private:
  explicit TcpSocket(int fd);
  bool Fail(int code, std::string detail = {});
  void Succeed();
  // Waits for the events (POLLIN/POLLOUT) until the deadline; false with 10060 after it.
  bool WaitFor(short events, long long deadline_ms) { return WaitFor(events, deadline_ms, Interruptible); }
  bool WaitFor(short events, long long deadline_ms, bool interruptible);
  bool SendBytes(std::string_view bytes, int timeout_ms, bool interruptible);
  // Appends what arrives to buffer_; false on a failure.
  bool Fill(long long deadline_ms);
  void Release();

  int fd_ = -1;
  std::atomic<bool> open_{false};
  ssl_st* ssl_ = nullptr;
  std::string buffer_;  // received, not yet handed out
  int last_error_ = 0;
  std::string last_detail_;
};

}  // namespace orvo::net
