// tests/support/monitor_program.h — the monitor program itself, run as a point-of-sale
// program runs it: the real orvo_monitor started in a temporary program folder with the
// settings file `make run` writes (plus what the test sets), each command written under a
// temporary name and renamed to the command file, each answer waited for, taken (renamed
// away), read and deleted, and the command log read. Print jobs and previews come from the
// program's print record (ORVO_IMPRESSAO_REGISTRO, platform/report/print_record.h).
//
// Every command is checked as a point-of-sale program would suffer it: exactly one answer,
// logged once, no second answer file after the first was taken, no answer nobody asked for.
// The monitor is stopped with NFE.EncerrarMonitor; whatever goes wrong, the process is
// killed (by its id) before the object goes, so no process is left behind.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::testing {

// The monitor program to run: ORVO_MONITOR_PROGRAM when it names one (for the program
// `orvo_monitor`), else the program `name` built beside the running test program; empty
// when there is none.
std::string MonitorProgramPath(const std::string& name = "orvo_monitor");

// Starts the program `argv[0]` with the arguments after it as a child of the test program: in
// `folder` (empty: the test program's own), its standard output and error written into `output`
// (made anew), with `environment` ("NAME=value" each; the test program's own when empty), none of
// the files the test program has open, and killed when the test program dies. With `terminal`
// (a pseudo-terminal's device, "/dev/pts/N") the child runs in a session of its own whose
// controlling terminal that is, as a program started in a terminal window. Its process id, or
// -1 when it could not be forked.
pid_t StartChild(std::vector<std::string> argv, const std::filesystem::path& folder,
                 const std::filesystem::path& output, std::vector<std::string> environment = {},
                 const std::string& terminal = {});

// A job the program printed, as its print record wrote it.
struct PrintJob {
  std::string Queue;
  int Copies = 0;
  std::string Title;
  int Pages = 0;
  std::string Pdf;  // the document's bytes
};

// A preview the program wrote (its file name in the preview folder and the PDF bytes).
struct PreviewFile {
  std::string Name;
  std::string Pdf;
};

// One command's outcome.
struct CommandExchange {
  std::string Answer;  // the answer file's bytes as taken (Windows-1252, ending with CR LF)
  std::string Log;     // what the command added to LOG.TXT (Windows-1252)
  std::vector<PrintJob> Jobs;          // printed while the command ran, in order
  std::vector<PreviewFile> Previews;   // previews written while it ran
  std::string Problem;  // what a point-of-sale program would suffer; empty when nothing
};

class MonitorProgram {
 public:
  // A fresh program folder for `program` (nothing runs yet), made by the code `make run` makes
  // its folder with (tools/pasta/pasta_do_programa.h): the settings start as that writes them
  // ("[VestrelNFe] Intervalo=50", "[WebService] Versao=4.00", "Ambiente=1" (homologation) and the
  // ICP-Brasil roots as "ArquivoCA"), the NF-e, CT-e, MDF-e and NFS-e schemas linked into
  // "schemas"; besides, the console listens on any free port ("Porta_Console=0") so that
  // monitors run side by side.
  explicit MonitorProgram(std::string program = MonitorProgramPath());
  ~MonitorProgram();
  MonitorProgram(const MonitorProgram&) = delete;
  MonitorProgram& operator=(const MonitorProgram&) = delete;

  const std::filesystem::path& Folder() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_.path() / name; }
  // The print record's folder (outside the program folder) and the previews' folder in it.
  std::filesystem::path RecordFolder() const { return aside_.path() / "impressao"; }
  std::filesystem::path PreviewFolder() const { return RecordFolder() / "visualizacao"; }

  // A key of the settings file, written when the program starts (again at each start): the
  // keys keep the order they were first set in; an empty section removes nothing.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // The name the settings are written under in the program folder ("Vestrel_DFe.ini"; an older
  // install's "Pelmora.ini"); empty: no settings file at all.
  void SetSettingsFile(std::string name) { settings_file_ = std::move(name); }
  // The settings file as the program folder holds it now (another program wrote it: the local
  // homologation service's --configurar) becomes the settings written at each start; later Set
  // calls change it.
  void ReadSettings();
  // The settings written into the program folder now (Launch writes them too).
  void WriteSettings();
  // The printer queues of the print record (the first is the default queue); "Padrao" alone
  // unless the test names others.
  void SetQueues(std::vector<std::string> queues) { queues_ = std::move(queues); }
  // An environment variable of the program (TZ, ORVO_MONITOR_FALHAR_EM...); an empty value
  // unsets it.
  void SetEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }
  // The program's controlling terminal from the next start (a pseudo-terminal's device the test
  // holds the other side of); empty: none of its own.
  void SetTerminal(const std::string& device) { terminal_ = device; }

  // Writes the settings and starts the program; whether it said "Aguardando comandos" (false
  // when it ended first, or when it said nothing within kReadyBackstop: a program that hangs).
  // The wait ends on that line, so a start slowed by the sanitizers or a loaded machine (over
  // 10 s seen at load 70) is still a start.
  bool Start() { return Launch() && WaitUntilReady(); }
  static constexpr std::chrono::seconds kReadyBackstop{120};
  // The two halves of Start: the program started (whether it could be), and the wait for it
  // to say it waits for commands.
  bool Launch();
  bool WaitUntilReady();
  // Whether the program is still running.
  bool Running();
  // The running program's process id; -1 before the first start.
  pid_t Pid() const { return pid_; }
  // Waits up to `limit` for the program to end (the wait ends as soon as it does); its wait status,
  // or -1 when it did not end. By default a minute: a loaded machine may keep an ending program
  // from running for a while.
  static constexpr std::chrono::seconds kExitBackstop{60};
  int WaitForExit(std::chrono::milliseconds limit = kExitBackstop);
  // Ends the program at once (SIGKILL), waiting for it.
  void Kill();
  // Stops the program as a user does, with NFE.EncerrarMonitor: what went wrong (its answer,
  // a stray answer, an exit status other than 0, a program that does not end, which is then
  // killed); empty when it ended cleanly.
  std::string Stop();
  // SIGTERM, waiting for the program to end.
  void Terminate();
  // What the program wrote on its console (standard output and error) since it last started.
  std::string Output() const;
  // Waits up to `limit` for the program's console to hold `text`; whether it came.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  // The whole exchange of one command on a terminal ("" for ENTNFE.TXT, "_7" for
  // ENTNFE_7.TXT): stray answers looked for first, the command sent, its answer waited for
  // up to `limit` (or until the monitor ends) and taken, the command's end awaited, then
  // `SettleTime` more for a second answer; the command log, print jobs and previews of the
  // command gathered. A monitor that ends after any command but NFE.EncerrarMonitor is a
  // problem too.
  CommandExchange Run(const std::string& command, const std::string& terminal = "",
                    std::chrono::milliseconds limit = std::chrono::seconds(180));
  // Run, with any problem reported as a failure of the running test.
  CommandExchange Command(const std::string& command, const std::string& terminal = "");

  // The command written as a point-of-sale program should: under another name, then renamed
  // to the command file.
  void Send(const std::string& command, const std::string& terminal = "");
  // Waits up to `limit` for the answer file of the terminal and takes it (renamed away in one
  // step, read, deleted); "(sem resposta)" when none came.
  std::string TakeAnswer(const std::string& terminal = "", std::chrono::milliseconds limit = std::chrono::seconds(180));
  // An answer file found (and taken) when no command waits for one; empty when none.
  std::string StrayAnswers();
  // The command log as it is (Windows-1252); empty when there is none.
  std::string Log() const;
  // The print jobs recorded and not yet taken, taken (their files removed).
  std::vector<PrintJob> TakeJobs();
  // The previews written and not yet taken, taken.
  std::vector<PreviewFile> TakePreviews();
  // The names in the program folder, sorted.
  std::vector<std::string> Files() const;

  // How long a command's end is watched for a second answer.
  std::chrono::milliseconds SettleTime{250};

 private:
  void WaitForCommandEnd(const std::string& terminal);

  std::string program_;
  TempDir folder_, aside_;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> settings_;
  std::string settings_file_ = "Vestrel_DFe.ini";
  std::vector<std::string> queues_{"Padrao"};
  std::map<std::string, std::string> environment_;
  std::string terminal_;
  pid_t pid_ = -1;
  int last_status_ = -1;  // wait status of the last run that ended
  std::atomic<int> taken_{0};  // terminals may take their answers from threads of their own
};

}  // namespace orvo::testing
