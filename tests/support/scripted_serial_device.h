// tests/support/scripted_serial_device.h — a serial device for tests: a kernel pseudo-terminal
// pair whose slave path the code under test opens as its serial port, and a thread on the raw
// master side playing the device from a script (bytes it expects, bytes it answers, pauses,
// silence, partial answers), keeping a transcript of both directions.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvo::testing {

class ScriptedSerialDevice {
 public:
  // Opens the pair (raw, so no byte is changed on the way); a pair that cannot be opened
  // leaves SlavePath() empty and Error() saying why.
  ScriptedSerialDevice();
  ~ScriptedSerialDevice();
  ScriptedSerialDevice(const ScriptedSerialDevice&) = delete;
  ScriptedSerialDevice& operator=(const ScriptedSerialDevice&) = delete;

  // The path the device under test opens ("/dev/pts/N").
  const std::string& SlavePath() const { return slave_path_; }

  // The script, built before Start. Expect reads exactly these bytes, waiting for them until
  // Finish (a different byte ends the script as a fault; bytes still missing when the test
  // finishes the script are one too); Reply writes bytes (a partial answer is just fewer bytes);
  // Pause waits.
  // A script that expects and never replies is a silent device.
  ScriptedSerialDevice& Expect(std::string bytes);
  ScriptedSerialDevice& Reply(std::string bytes);
  ScriptedSerialDevice& Pause(int ms);
  // The device goes away (unplugged, powered off): its side of the line is closed, so the code
  // under test sees the port hung up, and the script ends there.
  ScriptedSerialDevice& HangUp();
  // The steps run again and again until Finish (for exchanges measured many times).
  ScriptedSerialDevice& RepeatForever();
  // Responder mode, in place of a script: every chunk of bytes received is handed to the
  // responder, and what it returns (possibly nothing) is written back, until Finish. A stand-in
  // for a device that keeps state (a fiscal printer) frames and answers its commands in it.
  ScriptedSerialDevice& Responder(std::function<std::string(const std::string& recebido)> responder);
  // Responder mode: once `when` answers true after a chunk was handed to the responder, the device
  // goes away instead of answering it (as HangUp).
  ScriptedSerialDevice& HangUpWhen(std::function<bool()> when);
  // Responder mode: once `when` answers true after a chunk was handed to the responder, the device
  // stops answering (it hangs) while its line stays up.
  ScriptedSerialDevice& SilenceWhen(std::function<bool()> when);

  void Start();
  // Waits for the script to end (at most timeout_ms; a repeating script is stopped), and gives
  // its faults: empty when every expected byte came as scripted, else what was expected and
  // what came, both as hex.
  std::string Finish(int timeout_ms = 5000);
  // The exchange so far, one line per step: "-> " and the hex of what the device received,
  // "<- " and the hex of what it answered.
  std::string Transcript() const;
  std::string Error() const;
  // The speed the code under test set on the slave side (115200, 38400…; 0 when unknown): a
  // stand-in answers only at the speed its device is set to.
  int SlaveBaud() const;

 private:
  struct Step {
    enum Kind { kExpect, kReply, kPause, kHangUp } kind;
    std::string bytes;
    int ms = 0;
  };
  void Run();
  void RunResponder();
  bool WriteAll(const std::string& bytes);
  bool RunExpect(const std::string& expected);
  void Record(const std::string& line);
  void Fault(const std::string& text);

  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
  std::vector<Step> steps_;
  bool repeat_ = false;
  std::function<std::string(const std::string&)> responder_;
  std::function<bool()> hang_up_when_;
  std::function<bool()> silence_when_;
  bool silent_ = false;
  void CloseMaster();
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> transcript_;
  std::string error_;
};

}  // namespace orvo::testing
