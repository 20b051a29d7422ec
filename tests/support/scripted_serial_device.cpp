// tests/support/scripted_serial_device.cpp
#include "tests/support/scripted_serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvo::testing {
namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// How often a waiting step looks whether the script was stopped.
constexpr int kStopCheckMs = 50;

}  // namespace

ScriptedSerialDevice::ScriptedSerialDevice() {
  termios raw{};
  cfmakeraw(&raw);
  char name[128] = {};
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
    error_ = std::string("openpty: ") + std::strerror(errno);
    master_ = slave_ = -1;
    return;
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  slave_path_ = name;
}

ScriptedSerialDevice::~ScriptedSerialDevice() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

ScriptedSerialDevice& ScriptedSerialDevice::Expect(std::string bytes) {
  steps_.push_back({Step::kExpect, std::move(bytes), 0});
  return *this;
}

ScriptedSerialDevice& ScriptedSerialDevice::Reply(std::string bytes) {
  steps_.push_back({Step::kReply, std::move(bytes), 0});
  return *this;
}

ScriptedSerialDevice& ScriptedSerialDevice::Pause(int ms) {
  steps_.push_back({Step::kPause, {}, ms});
  return *this;
}

ScriptedSerialDevice& ScriptedSerialDevice::HangUp() {
  steps_.push_back({Step::kHangUp, {}, 0});
  return *this;
}

ScriptedSerialDevice& ScriptedSerialDevice::HangUpWhen(std::function<bool()> when) {
  hang_up_when_ = std::move(when);
  return *this;
}

ScriptedSerialDevice& ScriptedSerialDevice::SilenceWhen(std::function<bool()> when) {
  silence_when_ = std::move(when);
  return *this;
}

void ScriptedSerialDevice::CloseMaster() {
  // Closing the master hangs the line up for every slave descriptor. The test's own slave stays
  // open until the device is destroyed: it holds the terminal's number, so the port's name stays
  // gone instead of being handed to another test's device (which the port would then reach).
  if (master_ >= 0) close(master_);
  master_ = -1;
  Record("-- hang-up");
}

ScriptedSerialDevice& ScriptedSerialDevice::RepeatForever() {
  repeat_ = true;
  return *this;
}

ScriptedSerialDevice& ScriptedSerialDevice::Responder(std::function<std::string(const std::string&)> responder) {
  responder_ = std::move(responder);
  return *this;
}

void ScriptedSerialDevice::Start() {
  if (master_ < 0) {
    done_ = true;
    return;
  }
  thread_ = std::thread([this] {
    if (responder_)
      RunResponder();
    else
      Run();
  });
}

void ScriptedSerialDevice::Run() {
  do {
    for (const Step& step : steps_) {
      if (stop_) break;
      if (step.kind == Step::kExpect) {
        if (!RunExpect(step.bytes)) {
          done_ = true;
          return;
        }
      } else if (step.kind == Step::kHangUp) {
        CloseMaster();
        done_ = true;
        return;
      } else if (step.kind == Step::kReply) {
        size_t sent = 0;
        while (sent < step.bytes.size()) {
          const ssize_t n = write(master_, step.bytes.data() + sent, step.bytes.size() - sent);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            Fault(std::string("write: ") + std::strerror(errno));
            done_ = true;
            return;
          }
          sent += static_cast<size_t>(n);
        }
        if (!repeat_) Record("<- " + Hex(step.bytes));
      } else {
        for (int waited = 0; waited < step.ms && !stop_; waited += kStopCheckMs)
          usleep(static_cast<useconds_t>(std::min(kStopCheckMs, step.ms - waited)) * 1000);
      }
    }
  } while (repeat_ && !stop_);
  done_ = true;
}

bool ScriptedSerialDevice::WriteAll(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fault(std::string("write: ") + std::strerror(errno));
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

void ScriptedSerialDevice::RunResponder() {
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, kStopCheckMs) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Every slave descriptor closed: the device waits for the next opening.
    if (n <= 0) {
      usleep(kStopCheckMs * 1000);
      continue;
    }
    const std::string recebido(buf, static_cast<size_t>(n));
    Record("-> " + Hex(recebido));
    if (silent_) continue;
    const std::string resposta = responder_(recebido);
    if (silence_when_ && silence_when_()) {
      silent_ = true;
      Record("-- silent");
      continue;
    }
    if (hang_up_when_ && hang_up_when_()) {
      CloseMaster();
      break;
    }
    if (resposta.empty()) continue;
    if (!WriteAll(resposta)) break;
    Record("<- " + Hex(resposta));
  }
  done_ = true;
}

// An expectation waits for its bytes until they come or the test finishes the script (Finish, the
// destructor): never on a clock of its own, which would start when the device starts and run out
// while the code under test is still starting on a loaded machine. The test bounds the wait.
bool ScriptedSerialDevice::RunExpect(const std::string& expected) {
  std::string got;
  while (got.size() < expected.size()) {
    if (stop_) {
      // A repeating script is stopped while it waits for its next request; any other script was
      // finished before the bytes it expects came.
      if (repeat_) return false;
      Record("-> " + Hex(got));
      Fault("the device expected: " + Hex(expected) + "\nit received:        " + Hex(got) +
            " (when the script was finished)");
      return false;
    }
    pollfd p{master_, POLLIN, 0};
    const int r = poll(&p, 1, kStopCheckMs);
    if (r <= 0) continue;
    char buf[4096];
    const ssize_t n = read(master_, buf, std::min(sizeof buf, expected.size() - got.size()));
    if (n > 0) {
      got.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;
  }
  if (!repeat_) Record("-> " + Hex(got));
  if (got != expected) {
    Fault("the device expected: " + Hex(expected) + "\nit received:        " + Hex(got));
    return false;
  }
  return true;
}

std::string ScriptedSerialDevice::Finish(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  const bool continuo = repeat_ || static_cast<bool>(responder_);
  while (!continuo && !done_ && std::chrono::steady_clock::now() < deadline) usleep(1000);
  const bool ended = done_ || continuo;
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (!ended) Fault("the script did not end within " + std::to_string(timeout_ms) + " ms");
  return Error();
}

std::string ScriptedSerialDevice::Transcript() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  for (const std::string& line : transcript_) out += line + "\n";
  return out;
}

std::string ScriptedSerialDevice::Error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void ScriptedSerialDevice::Record(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  transcript_.push_back(line);
}

void ScriptedSerialDevice::Fault(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (error_.empty()) error_ = text;
}

int ScriptedSerialDevice::SlaveBaud() const {
  termios t{};
  if (slave_ < 0 || tcgetattr(slave_, &t) != 0) return 0;
  switch (cfgetospeed(&t)) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
  }
}

}  // namespace orvo::testing
