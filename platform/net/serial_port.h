// platform/net/serial_port.h — a serial port over termios: raw bytes both ways, reads that wake
// on data (poll), rates from 50 to 4,000,000, modem lines.
//
// The port is opened without becoming the process's controlling terminal and without waiting
// for a carrier; it is set raw (no echo, no line editing, no CR/LF translation, XON/XOFF bytes
// passed through unless software flow control is asked for), CLOCAL and CREAD on.
//
// Failures return false (or an empty text) with LastError() holding the errno value and
// LastErrorDesc() its description; with RaiseExcept set they raise ESerialError instead.
// Time-outs are in milliseconds. One thread uses a port at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvo::net {

// A failure of the serial port when RaiseExcept is set; Code() is the errno value (ETIMEDOUT
// for a time-out).
class ESerialError : public std::runtime_error {
 public:
  ESerialError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// The line settings of a port.
struct SerialSettings {
  int baud = 9600;
  int data_bits = 8;       // 5 to 8
  char parity = 'N';       // N, O, E, M (mark) or S (space)
  int stop_bits = 1;       // 1, 2; 15 stands for one and a half (two on this system)
  bool hard_flow = false;  // RTS/CTS
  bool soft_flow = false;  // XON/XOFF both ways
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device file exclusively and applies the settings; a port already open is closed
  // first.
  bool Open(const std::string& path, const SerialSettings& settings);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Applies new line settings to the open port (kept for the next Open when closed). The
  // settings are never read back to be verified: a pseudo-terminal, for one, drops parity.
  bool Configure(const SerialSettings& settings);
  const SerialSettings& Settings() const { return settings_; }

  // Sends every byte within DeadlockTimeout.
  bool SendString(std::string_view bytes);
  bool SendByte(uint8_t byte);
  // One byte within the time-out; false on a time-out (ETIMEDOUT) or failure.
  bool RecvByte(int timeout_ms, uint8_t& byte);
  // Exactly `count` bytes; on a time-out or failure the bytes read so far stay for the next read.
  std::string RecvBufferStr(size_t count, int timeout_ms);
  // The bytes up to the terminator, which is consumed and not returned; the time-out covers the
  // whole read and on a failure the bytes read so far stay for the next read.
  std::string RecvTerminated(std::string_view terminator, int timeout_ms);
  // What arrives first: waits for at least one byte, then takes every byte already waiting.
  std::string RecvPacket(int timeout_ms);
  // The number of bytes received and not read yet.
  int WaitingData();
  // Discards what waits to be read and to be sent.
  void Purge();

  // Modem lines. A port without them (a pseudo-terminal, some adapters) ignores the writes and
  // reports CTS, DSR and carrier on.
  void SetDTR(bool on);
  void SetRTS(bool on);
  bool CTS();
  bool DSR();
  // True when the port answers with its modem lines (false for a pseudo-terminal).
  bool HasModemLines();

  // The time a send may wait for the line to take its bytes.
  int DeadlockTimeout = 30000;
  // Failures raise ESerialError instead of returning false.
  bool RaiseExcept = false;
  // Stands for the modem status lines (TIOCM_* bits) when set, as a device on the other side
  // would drive them; tests put a device off line with it.
  std::function<int()> ModemStatusOverride;
  // Stands for the number of bytes still in the output queue when set, as a port whose device
  // holds its hand-shake line low reports them (a pseudo-terminal reports none).
  std::function<int()> OutputQueueOverride;
  // Called with the line (TIOCM_DTR or TIOCM_RTS) and its new state on every write of a modem
  // line, before the port takes it; tests record the pulses a device is sent with it.
  std::function<void(int line, bool on)> ModemLineWriteHook;

  int LastError() const { return last_error_; }
  std::string LastErrorDesc() const;

  // Opens the device file the way Open does and closes it again: 0 when it opens, else the
  // errno value of the failure.
  static int Probe(const std::string& path);

 private:
  bool Fail(int code, const std::string& what);
  void Succeed() { last_error_ = 0; }
  bool Apply();
  // Appends what arrives before the deadline to buffer_; false on a time-out or failure.
  bool Fill(long long deadline_ms);
  // The TIOCM_* bits, or -1 for a port without modem lines.
  int ModemBits();
  void SetModemBit(int bit, bool on);
  int OutputQueued();
  void GiveUpStuckOutput();

  int fd_ = -1;
  bool send_stuck_ = false;  // the last send gave up with bytes the line did not take
  std::string path_;
  SerialSettings settings_;
  std::string buffer_;  // received, not yet handed out
  int last_error_ = 0;
  std::string last_detail_;
};

}  // namespace orvo::net
