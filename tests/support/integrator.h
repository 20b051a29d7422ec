// tests/support/integrator.h — the stand-in of the tax-service integrator: a thread that watches
// the integrator's input folder, takes (or, while told to stay silent, leaves) the command files
// and answers each in the output folder as the integrator does (a temporary file renamed to
// "resp-<session>.xml"), records each command it takes and can put an answer of another session
// before each of its own. The client's pauses can wait for one full pass of the stand-in, so a
// test moves the client's clock on without real waiting.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvo::testing {

// The session number of an integrator command or answer ("<Identificador><Valor>n</Valor>..."),
// empty when it has none.
std::string IntegratorSession(const std::string& xml);

// An integrator answer carrying the session number, the integrator's code and the given body.
std::string IntegratorAnswer(const std::string& session, const std::string& body, const std::string& code = "AP");

// A command as the integrator reads it: its session, component, method and parameters in order
// (values unescaped; a CDATA section is kept whole, markers included).
struct IntegratorRequest {
  std::string session;
  std::string component;
  std::string method;
  std::vector<std::pair<std::string, std::string>> parameters;

  // The value of the named parameter, empty when it is absent.
  std::string Value(const std::string& name) const;
  // The parameters' names in order.
  std::vector<std::string> Names() const;
};
IntegratorRequest ParseIntegratorCommand(const std::string& xml);

class IntegratorStandIn {
 public:
  struct Options {
    int ignore = 0;  // commands left in the input folder untouched; negative: all of them
    int delay = 0;   // client pauses between taking a command and answering it
    // The answer file's text for a command; by default a "retorno" of "a|b|c".
    std::function<std::string(const std::string& command)> answer;
    // Before each answer, an answer of the next session number in another file of the output
    // folder ("another-<session>.xml"), which the client must leave where it is.
    bool other_session_first = false;
  };

  IntegratorStandIn(std::filesystem::path input, std::filesystem::path output, Options options);
  ~IntegratorStandIn();
  IntegratorStandIn(const IntegratorStandIn&) = delete;
  IntegratorStandIn& operator=(const IntegratorStandIn&) = delete;

  // One pause of the client: returns once a whole pass over the folders has run after the call.
  void AwaitPass();
  // The names of the commands left untouched.
  std::vector<std::string> Ignored();
  // Name and text of each command taken.
  std::vector<std::pair<std::string, std::string>> Received();
  // Each command taken, parsed.
  std::vector<IntegratorRequest> Requests();
  // How many commands were read before their writer had finished them.
  int Incomplete();

 private:
  void Run();
  void Pass();

  std::filesystem::path input_, output_;
  Options options_;
  std::mutex m_;
  std::condition_variable cv_;
  int64_t passes_ = 0;
  int64_t pauses_ = 0;
  std::set<std::string> seen_;
  std::vector<std::string> ignored_;
  std::vector<std::pair<std::string, std::string>> received_;
  std::vector<std::pair<int64_t, std::string>> pending_;
  int incomplete_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace orvo::testing
