// tests/support/monitor_program.cpp
#include "tests/support/monitor_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <thread>

#include "tools/pasta/pasta_do_programa.h"

extern char** environ;

namespace orvo::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSemResposta = "(sem resposta)";
// Sixty seconds, in milliseconds.
constexpr const char* kTempoLimiteWebServiceDosTestes = "60000";

std::string LerSeExiste(const fs::path& arquivo) {
  try {
    return ReadFileBytes(arquivo);
  } catch (const std::exception&) {
    return "";
  }
}

// Polls `pronto` every 5 ms until it holds or `limite` passes; whether it held.
template <typename F>
bool Aguardar(F&& pronto, std::chrono::milliseconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (true) {
    if (pronto()) return true;
    if (std::chrono::steady_clock::now() >= fim) return false;
    std::this_thread::sleep_for(5ms);
  }
}

// The text of a job description's line "<key>=<value>".
std::string Campo(const std::string& texto, const std::string& chave) {
  const size_t p = texto.find(chave + "=");
  if (p == std::string::npos || (p > 0 && texto[p - 1] != '\n')) return "";
  const size_t fim = texto.find('\n', p);
  return texto.substr(p + chave.size() + 1, fim == std::string::npos ? std::string::npos : fim - p - chave.size() - 1);
}

// The command log's entries ("dd/mm/yyyy hh:nn:ss - <command>" and the answer's lines below
// it): where each begins in the text.
std::vector<size_t> EntradasDoLog(const std::string& log) {
  static const std::regex entrada(R"((^|\n)\d\d/\d\d/\d{4} \d\d:\d\d:\d\d - )");
  std::vector<size_t> inicios;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), entrada); it != std::sregex_iterator(); ++it)
    inicios.push_back(static_cast<size_t>(it->position(0)) + it->length(1));
  return inicios;
}

}  // namespace

std::string MonitorProgramPath(const std::string& name) {
  if (name == "orvo_monitor")
    if (const char* p = std::getenv("ORVO_MONITOR_PROGRAM"); p != nullptr && *p != '\0') return p;
  std::error_code ec;
  const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
  return !ec && fs::exists(beside) ? beside.string() : "";
}

MonitorProgram::MonitorProgram(std::string program) : program_(std::move(program)) {
  // The folder as `make run` makes it; its settings file becomes the settings this fixture writes
  // at each start (under the name the test chooses, so it is taken away here).
  orvo::tools::PrepararPastaDoPrograma(folder_.path(), SharedDataDir());
  ReadSettings();
  fs::remove(folder_ / settings_file_);
  // The console listens on any free port, so that monitors run side by side.
  Set("VestrelNFe", "Porta_Console", "0");
}

MonitorProgram::~MonitorProgram() {
  if (pid_ > 0) Kill();
}

void MonitorProgram::Set(const std::string& section, const std::string& key, const std::string& value) {
  auto secao = std::find_if(settings_.begin(), settings_.end(), [&](const auto& s) { return s.first == section; });
  if (secao == settings_.end()) secao = settings_.insert(settings_.end(), {section, {}});
  for (auto& [k, v] : secao->second)
    if (k == key) {
      v = value;
      return;
    }
  secao->second.emplace_back(key, value);
}

void MonitorProgram::ReadSettings() {
  settings_.clear();
  if (settings_file_.empty()) return;
  std::string secao;
  for (const std::string& linha : TextLines(LerSeExiste(folder_ / settings_file_))) {
    if (linha.size() > 2 && linha.front() == '[' && linha.back() == ']') {
      secao = linha.substr(1, linha.size() - 2);
    } else if (const size_t igual = linha.find('='); igual != std::string::npos && !secao.empty()) {
      Set(secao, linha.substr(0, igual), linha.substr(igual + 1));
    }
  }
  // The tax services of the tests answer on this machine, which may be loaded several times over
  // by other work: the monitor's web-service time limit is generous unless the settings or the
  // test name one.
  bool limite = false;
  for (const auto& [nome, chaves] : settings_)
    if (nome == "WebService")
      for (const auto& [chave, valor] : chaves) limite = limite || chave == "Timeout";
  if (!limite) Set("WebService", "Timeout", kTempoLimiteWebServiceDosTestes);
}

void MonitorProgram::WriteSettings() {
  if (settings_file_.empty()) return;
  std::string texto;
  for (const auto& [secao, chaves] : settings_) {
    texto += "[" + secao + "]\r\n";
    for (const auto& [k, v] : chaves) texto += k + "=" + v + "\r\n";
  }
  WriteFileBytes(folder_ / settings_file_, texto);
  fs::permissions(folder_ / settings_file_, fs::perms::owner_read | fs::perms::owner_write);
}

bool MonitorProgram::Launch() {
  if (program_.empty()) {
    ADD_FAILURE() << "ORVO_MONITOR_PROGRAM is not set and no monitor program beside the test program";
    return false;
  }
  WriteSettings();
  fs::create_directories(RecordFolder());
  std::string filas;
  for (const auto& q : queues_) filas += q + "\n";
  WriteFileBytes(RecordFolder() / "filas.txt", filas);
  const fs::path saida = aside_ / "monitor.out";
  fs::remove(saida);  // the last run's "ready" must not be taken for this one's

  std::map<std::string, std::string> ambiente;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string par = *e;
    const size_t igual = par.find('=');
    if (igual != std::string::npos) ambiente[par.substr(0, igual)] = par.substr(igual + 1);
  }
  ambiente["ORVO_IMPRESSAO_REGISTRO"] = RecordFolder().string();
  for (const auto& [nome, valor] : environment_)
    if (valor.empty()) ambiente.erase(nome);
    else ambiente[nome] = valor;
  std::vector<std::string> pares;
  for (const auto& [nome, valor] : ambiente) pares.push_back(nome + "=" + valor);
  pid_ = StartChild({program_}, folder_.path(), saida, pares, terminal_);
  if (pid_ < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  return true;
}

pid_t StartChild(std::vector<std::string> argv, const fs::path& folder, const fs::path& output,
                 std::vector<std::string> environment, const std::string& terminal) {
  // A program the test starts (the local homologation service) serves with the test's own PKI:
  // made now if it is not yet, it is named to the child in ORVO_TEST_PKI.
  (void)TestPkiDir();
  // Everything the child needs is made here: between fork and exec only system calls run.
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string pasta = folder.string(), arquivo_saida = output.string();
  const bool herda = environment.empty();
  const pid_t pai = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // A test program that dies (a crash, a time-out's kill) takes its child with it.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != pai) _exit(127);
  if (!pasta.empty() && chdir(pasta.c_str()) != 0) _exit(127);
  if (!terminal.empty()) {
    // A new session's leader opening a terminal makes it the session's controlling terminal.
    if (setsid() < 0) _exit(127);
    const int tty = open(terminal.c_str(), O_RDWR);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(127);
  }
  const int fd = open(arquivo_saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) _exit(127);
  dup2(fd, 1);
  dup2(fd, 2);
  // Nothing else the test program has open goes with it: a command file another thread of the
  // test is writing at this moment would otherwise stay open for writing in the monitor itself,
  // which then waits for its writer to finish it for ever.
  close_range(3, ~0U, 0);
  execve(args[0], args.data(), herda ? environ : envp.data());
  _exit(127);
}

bool MonitorProgram::WaitUntilReady() {
  return Aguardar(
      [&] {
        if (Output().find("Aguardando comandos") != std::string::npos) return true;
        return !Running();
      },
      kReadyBackstop) &&
         Running();
}

bool MonitorProgram::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) const {
  return Aguardar([&] { return Output().find(text) != std::string::npos; }, limit);
}

bool MonitorProgram::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    last_status_ = status;
    return false;
  }
  return true;
}

int MonitorProgram::WaitForExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return last_status_;
  if (!Aguardar([&] { return !Running(); }, limit)) return -1;
  return last_status_;
}

void MonitorProgram::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, &last_status_, 0);
  pid_ = -1;
}

void MonitorProgram::Terminate() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, &last_status_, 0);
  pid_ = -1;
}

std::string MonitorProgram::Stop() {
  if (!Running()) return "the monitor was not running (" + Output() + ")";
  const CommandExchange r = Run("NFE.EncerrarMonitor");
  std::string problema = r.Problem;
  if (r.Answer != "OK: \r\n") problema += "NFE.EncerrarMonitor answered \"" + r.Answer + "\"; ";
  const int status = WaitForExit();
  if (status == -1) {
    Kill();
    problema += "the monitor did not end within " + std::to_string(kExitBackstop.count()) +
                " s of NFE.EncerrarMonitor's answer and was killed; ";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    problema += "the monitor ended with wait status " + std::to_string(status) + "; ";
  }
  if (const std::string s = StrayAnswers(); !s.empty()) problema += "stray answer after the end: " + s + "; ";
  return problema;
}

std::string MonitorProgram::Output() const { return LerSeExiste(aside_ / "monitor.out"); }

void MonitorProgram::Send(const std::string& command, const std::string& terminal) {
  const fs::path parte = folder_ / ("comando" + terminal + ".part");
  WriteFileBytes(parte, command);
  fs::rename(parte, folder_ / ("ENTNFE" + terminal + ".TXT"));
}

std::string MonitorProgram::TakeAnswer(const std::string& terminal, std::chrono::milliseconds limit) {
  const fs::path resposta = folder_ / ("SAINFE" + terminal + ".TXT");
  // Renamed away in one step: the monitor never writes into a file it has handed over. The
  // file may go between the look and the rename (the monitor moving it aside to join a later
  // answer behind it): then it is looked for again.
  const fs::path tomada = aside_ / ("resposta-" + std::to_string(++taken_));
  const bool tomou = Aguardar(
      [&] {
        std::error_code ec;
        if (!fs::exists(resposta, ec)) return false;
        fs::rename(resposta, tomada, ec);
        return !ec;
      },
      limit);
  if (!tomou) return kSemResposta;
  std::string bytes = ReadFileBytes(tomada);
  fs::remove(tomada);
  return bytes;
}

std::string MonitorProgram::StrayAnswers() {
  std::string achadas;
  for (const auto& nome : Files()) {
    std::string maiusculo = nome;
    for (char& c : maiusculo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!maiusculo.starts_with("SAINFE") || !maiusculo.ends_with(".TXT")) continue;
    const std::string terminal = nome.substr(6, nome.size() - 10);
    achadas += nome + ": \"" + TakeAnswer(terminal, 0ms) + "\" ";
  }
  return achadas;
}

void MonitorProgram::WaitForCommandEnd(const std::string& terminal) {
  const std::string base = (folder_ / ("ENTNFE" + terminal + ".TXT")).string();
  // As long as an answer may take (Run's limit): the command's end follows its answer at once
  // unless the machine keeps the monitor from running.
  if (!Aguardar([&] { return (!fs::exists(base + ".processando") && !fs::exists(base + ".respondido")) || !Running(); },
                180s))
    ADD_FAILURE() << "the monitor did not end the command of ENTNFE" << terminal << ".TXT within 180 s of its answer";
}

CommandExchange MonitorProgram::Run(const std::string& command, const std::string& terminal,
                                  std::chrono::milliseconds limit) {
  CommandExchange r;
  if (const std::string s = StrayAnswers(); !s.empty()) r.Problem += "stray answer before the command: " + s + "; ";
  const size_t log_antes = Log().size();
  Send(command, terminal);
  // A monitor that ends gives no answer later: the wait stops with it.
  const fs::path resposta = folder_ / ("SAINFE" + terminal + ".TXT");
  Aguardar([&] { return fs::exists(resposta) || !Running(); }, limit);
  r.Answer = TakeAnswer(terminal, 100ms);
  if (r.Answer == kSemResposta) {
    r.Problem += (Running() ? "no answer within " + std::to_string(limit.count()) + " ms" : std::string("no answer, the monitor ended")) +
                 "; console: " + Output();
    return r;
  }
  WaitForCommandEnd(terminal);
  std::this_thread::sleep_for(SettleTime);
  std::string minusculo = command;
  for (char& c : minusculo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!Running() && !minusculo.ends_with("encerrarmonitor"))
    r.Problem += "the monitor ended after answering; console: " + Output() + "; ";
  if (fs::exists(folder_ / ("SAINFE" + terminal + ".TXT")))
    r.Problem += "answered twice: a second answer \"" + TakeAnswer(terminal, 0ms) + "\" came after \"" + r.Answer +
                 "\" was taken; ";

  const std::string log = Log();
  r.Log = log.size() >= log_antes ? log.substr(log_antes) : log;
  const std::vector<size_t> entradas = EntradasDoLog(r.Log);
  if (entradas.size() != 1) {
    r.Problem += std::to_string(entradas.size()) + " answers logged for one command: \"" + r.Log + "\"; ";
  } else if (!r.Log.ends_with(r.Answer) && r.Log.find("********") == std::string::npos) {
    // The answer is the last thing the command logs; a password shown masked is not compared.
    r.Problem += "the answer file holds \"" + r.Answer + "\" but the log ends \"" + r.Log + "\"; ";
  }
  r.Jobs = TakeJobs();
  r.Previews = TakePreviews();
  return r;
}

CommandExchange MonitorProgram::Command(const std::string& command, const std::string& terminal) {
  CommandExchange r = Run(command, terminal);
  if (!r.Problem.empty()) ADD_FAILURE() << command << ": " << r.Problem;
  return r;
}

std::string MonitorProgram::Log() const { return LerSeExiste(folder_ / "LOG.TXT"); }

std::vector<PrintJob> MonitorProgram::TakeJobs() {
  std::vector<fs::path> descricoes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(RecordFolder(), ec)) {
    const std::string nome = e.path().filename().string();
    if (nome.starts_with("trabalho-") && nome.ends_with(".txt")) descricoes.push_back(e.path());
  }
  std::sort(descricoes.begin(), descricoes.end());
  std::vector<PrintJob> jobs;
  for (const fs::path& d : descricoes) {
    const std::string texto = ReadFileBytes(d);
    fs::path pdf = d;
    pdf.replace_extension(".pdf");
    PrintJob job;
    job.Queue = Campo(texto, "Fila");
    job.Copies = std::atoi(Campo(texto, "Copias").c_str());
    job.Title = Campo(texto, "Titulo");
    job.Pages = std::atoi(Campo(texto, "Paginas").c_str());
    job.Pdf = LerSeExiste(pdf);
    jobs.push_back(std::move(job));
    fs::remove(d);
    fs::remove(pdf);
  }
  return jobs;
}

std::vector<PreviewFile> MonitorProgram::TakePreviews() {
  std::vector<fs::path> arquivos;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(PreviewFolder(), ec))
    if (e.is_regular_file()) arquivos.push_back(e.path());
  std::sort(arquivos.begin(), arquivos.end());
  std::vector<PreviewFile> previews;
  for (const fs::path& a : arquivos) {
    previews.push_back({a.filename().string(), ReadFileBytes(a)});
    fs::remove(a);
  }
  return previews;
}

std::vector<std::string> MonitorProgram::Files() const {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(folder_.path())) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

}  // namespace orvo::testing
