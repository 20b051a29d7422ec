// platform/net/serial_port.cpp
#include "platform/net/serial_port.h"

#include "platform/rtl/erros_do_sistema.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/net/internal/serial_termios.h"
#include "platform/net/wait_interrupt.h"

namespace orvo::net {
namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long long DeadlineOf(int timeout_ms) { return timeout_ms < 0 ? -1 : NowMs() + timeout_ms; }

// Milliseconds left before the deadline for poll(): -1 for none, 0 once it has passed.
int Left(long long deadline_ms) {
  if (deadline_ms < 0) return -1;
  const long long left = deadline_ms - NowMs();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Whether a deadline (not "none") has passed.
bool Expired(long long deadline_ms) { return deadline_ms >= 0 && NowMs() >= deadline_ms; }

// A port without modem lines answers their ioctls with one of these.
bool NoModemLines(int err) { return err == ENOTTY || err == EINVAL; }

int OpenPortFile(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

}  // namespace

SerialPort::~SerialPort() { Close(); }

int SerialPort::Probe(const std::string& path) {
  const int fd = OpenPortFile(path);
  if (fd < 0) return errno;
  int result = 0;
  if (!isatty(fd)) result = ENOTTY;
  ::close(fd);
  return result;
}

bool SerialPort::Open(const std::string& path, const SerialSettings& settings) {
  Close();
  path_ = path;
  settings_ = settings;
  const int fd = OpenPortFile(path);
  if (fd < 0) return Fail(errno, "open " + path);
  if (!isatty(fd)) {
    ::close(fd);
    return Fail(ENOTTY, "open " + path);
  }
  // Another program opening the port meanwhile would take bytes meant for the device.
  ioctl(fd, TIOCEXCL);
  fd_ = fd;
  if (!Apply()) {
    const int err = last_error_;
    const std::string detail = last_detail_;
    Close();
    return Fail(err, detail);
  }
  Succeed();
  return true;
}

int SerialPort::OutputQueued() {
  if (OutputQueueOverride) return OutputQueueOverride();
  int n = 0;
  return ioctl(fd_, TIOCOUTQ, &n) == 0 ? n : 0;
}

// The line is given the send's time-out to take what is still queued; what it did not take by
// then (a device holding its hand-shake line low), after a send that timed out already or once
// the program is stopping, is given up: close() would otherwise drain it for the port's closing
// wait, which nothing ends.
void SerialPort::GiveUpStuckOutput() {
  const long long deadline = send_stuck_ ? NowMs() : DeadlineOf(DeadlockTimeout);
  while (OutputQueued() > 0) {
    if (WaitsInterrupted() || Expired(deadline)) {
      tcflush(fd_, TCOFLUSH);
      return;
    }
    std::vector<pollfd> p = WaitInterruptPollFds();
    const int left = Left(deadline);
    poll(p.data(), p.size(), left < 0 || left > 10 ? 10 : left);
  }
}

void SerialPort::Close() {
  if (fd_ >= 0) {
    GiveUpStuckOutput();
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  fd_ = -1;
  send_stuck_ = false;
  buffer_.clear();
}

bool SerialPort::Configure(const SerialSettings& settings) {
  settings_ = settings;
  if (fd_ < 0) return true;
  if (!Apply()) return Fail(last_error_, last_detail_);
  Succeed();
  return true;
}

bool SerialPort::Apply() {
  last_error_ = internal::ApplySerialSettings(fd_, settings_);
  last_detail_ = "settings";
  return last_error_ == 0;
}

bool SerialPort::SendString(std::string_view bytes) {
  if (fd_ < 0) return Fail(EBADF, "send");
  const long long deadline = DeadlineOf(DeadlockTimeout);
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return Fail(errno, "send");
    send_stuck_ = true;  // until the line takes the rest
    if (WaitsInterrupted()) return Fail(ECANCELED, "send");
    if (Expired(deadline)) return Fail(ETIMEDOUT, "send");
    std::vector<pollfd> p = WaitInterruptPollFds();
    p.insert(p.begin(), pollfd{fd_, POLLOUT, 0});
    const int r = poll(p.data(), p.size(), Left(deadline));
    if (r == 0) return Fail(ETIMEDOUT, "send");
    if (r < 0 && errno != EINTR) return Fail(errno, "send");
    if (r > 0 && (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p[0].revents & POLLOUT))
      return Fail(EIO, "send");
  }
  send_stuck_ = false;
  Succeed();
  return true;
}

bool SerialPort::SendByte(uint8_t byte) {
  const char c = static_cast<char>(byte);
  return SendString(std::string_view(&c, 1));
}

bool SerialPort::Fill(long long deadline_ms) {
  if (fd_ < 0) return Fail(EBADF, "receive");
  // Set once the port reported a hang-up or an error: what was still waiting is read, and a read
  // that finds nothing more is the end (a hung-up terminal reads 0 bytes for ever).
  bool desligada = false;
  for (;;) {
    char chunk[4096];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A pseudo-terminal whose other side is gone reads EIO; a real port reads 0 on a hang-up.
    if (n < 0 && errno != EAGAIN) return Fail(errno, "receive");
    if (desligada) return Fail(EIO, "receive");
    if (WaitsInterrupted()) return Fail(ECANCELED, "receive");
    // The deadline is looked at on every pass, whatever the port reported.
    if (Expired(deadline_ms)) return Fail(ETIMEDOUT, "receive");
    std::vector<pollfd> p = WaitInterruptPollFds();
    p.insert(p.begin(), pollfd{fd_, POLLIN, 0});
    const int r = poll(p.data(), p.size(), Left(deadline_ms));
    if (r == 0) return Fail(ETIMEDOUT, "receive");
    if (r < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, "receive");
    }
    if (p[0].revents & POLLNVAL) return Fail(EBADF, "receive");
    if (p[0].revents & (POLLHUP | POLLERR)) desligada = true;
  }
}

bool SerialPort::RecvByte(int timeout_ms, uint8_t& byte) {
  const long long deadline = DeadlineOf(timeout_ms);
  if (buffer_.empty() && !Fill(deadline)) return false;
  byte = static_cast<uint8_t>(buffer_[0]);
  buffer_.erase(0, 1);
  Succeed();
  return true;
}

std::string SerialPort::RecvBufferStr(size_t count, int timeout_ms) {
  const long long deadline = DeadlineOf(timeout_ms);
  while (buffer_.size() < count) {
    if (!Fill(deadline)) return {};
    // A device sending a byte now and then is cut off at the deadline too.
    if (buffer_.size() < count && Expired(deadline)) {
      Fail(ETIMEDOUT, "receive");
      return {};
    }
  }
  std::string out = buffer_.substr(0, count);
  buffer_.erase(0, count);
  Succeed();
  return out;
}

std::string SerialPort::RecvTerminated(std::string_view terminator, int timeout_ms) {
  const long long deadline = DeadlineOf(timeout_ms);
  size_t searched = 0;
  bool expirou = false;
  for (;;) {
    if (!terminator.empty()) {
      const size_t at = buffer_.find(terminator, searched);
      if (at != std::string::npos) {
        std::string out = buffer_.substr(0, at);
        buffer_.erase(0, at + terminator.size());
        Succeed();
        return out;
      }
      searched = buffer_.size() >= terminator.size() ? buffer_.size() - terminator.size() + 1 : 0;
    }
    // A device that keeps sending without the terminator is cut off at the deadline too.
    if (expirou) {
      Fail(ETIMEDOUT, "receive");
      return {};
    }
    if (!Fill(deadline)) return {};
    expirou = Expired(deadline);
  }
}

std::string SerialPort::RecvPacket(int timeout_ms) {
  if (buffer_.empty() && !Fill(DeadlineOf(timeout_ms))) return {};
  // Whatever else is already waiting comes with it.
  while (WaitingData() > static_cast<int>(buffer_.size()))
    if (!Fill(0)) break;
  std::string out;
  out.swap(buffer_);
  Succeed();
  return out;
}

int SerialPort::WaitingData() {
  int waiting = 0;
  if (fd_ >= 0 && ioctl(fd_, FIONREAD, &waiting) != 0) waiting = 0;
  return waiting + static_cast<int>(buffer_.size());
}

void SerialPort::Purge() {
  buffer_.clear();
  if (fd_ >= 0) tcflush(fd_, TCIOFLUSH);
}

int SerialPort::ModemBits() {
  if (ModemStatusOverride) return ModemStatusOverride();
  int bits = 0;
  if (fd_ < 0) return 0;
  if (ioctl(fd_, TIOCMGET, &bits) != 0) return NoModemLines(errno) ? -1 : 0;
  return bits;
}

void SerialPort::SetModemBit(int bit, bool on) {
  if (ModemLineWriteHook) ModemLineWriteHook(bit, on);
  if (fd_ < 0) return;
  if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) != 0 && !NoModemLines(errno)) Fail(errno, "modem lines");
}

void SerialPort::SetDTR(bool on) { SetModemBit(TIOCM_DTR, on); }
void SerialPort::SetRTS(bool on) { SetModemBit(TIOCM_RTS, on); }

bool SerialPort::CTS() {
  const int bits = ModemBits();
  return bits < 0 || (bits & TIOCM_CTS) != 0;
}

bool SerialPort::DSR() {
  const int bits = ModemBits();
  return bits < 0 || (bits & TIOCM_DSR) != 0;
}

bool SerialPort::HasModemLines() { return ModemBits() >= 0; }

std::string SerialPort::LastErrorDesc() const {
  return rtl::DescricaoErroDoSistema(last_error_);
}

bool SerialPort::Fail(int code, const std::string& what) {
  last_error_ = code;
  last_detail_ = what;
  if (RaiseExcept)
    throw ESerialError(code, (path_.empty() ? std::string() : path_ + ": ") + what + ": " + LastErrorDesc());
  return false;
}

}  // namespace orvo::net
