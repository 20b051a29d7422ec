// monitor/tests/homologacao_test_support.h — what the program tests against the local
// homologation service share: the program of `make sefaz-teste` run in a folder of its own with the
// settings it prints for the monitor, or on the monitor's own program folder as
// `make sefaz-teste CONFIGURAR=1` runs it; the README's example forms, and the values of an answer.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "monitor/tests/programa_test_support.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;

// What follows "<key>=" on a line of an answer; empty when the answer has no such line.
inline std::string Valor(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + "=([^\r\n]*)")) ? m.str(2) : std::string();
}

// The block of the README fenced as "```ini <name>", with CR LF line breaks; the due dates of its
// instalments ("DataVencimento=dd/mm/yyyy") moved to 30, 60... days after today, as the README
// tells a user to.
inline std::string FormularioDoLeiame(const std::string& nome) {
  const std::string leiame = ReadFileBytes(orvo::testing::SourceDir() / "README.md");
  const std::string abertura = "```ini " + nome + "\n";
  const size_t inicio = leiame.find(abertura);
  if (inicio == std::string::npos) {
    ADD_FAILURE() << "README.md has no block " << abertura;
    return "";
  }
  const size_t fim = leiame.find("```", inicio + abertura.size());
  std::string texto;
  for (char c : leiame.substr(inicio + abertura.size(), fim - inicio - abertura.size()))
    texto += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::regex vencimento("\r\nDataVencimento=(\\d\\d/\\d\\d/\\d{4})\r\n");
  std::string saida;
  size_t desde = 0;
  int parcela = 0;
  for (auto it = std::sregex_iterator(texto.begin(), texto.end(), vencimento); it != std::sregex_iterator(); ++it) {
    const std::time_t dia = std::time(nullptr) + ++parcela * 30 * 86400;
    std::tm tm{};
    localtime_r(&dia, &tm);
    char data[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &tm);
    saida += texto.substr(desde, static_cast<size_t>(it->position(1)) - desde) + data;
    desde = static_cast<size_t>(it->position(1) + it->length(1));
  }
  return saida + texto.substr(desde);
}

// The file of that name below the folder; empty when there is none.
inline fs::path Procurar(const fs::path& pasta, const std::string& nome) {
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.path().filename() == nome) return e.path();
  return {};
}

// The program of `make sefaz-teste` (orvo_sefaz_teste), run as a user runs it: in a folder of its
// own, printing the settings the monitor needs; or on a monitor's program folder with
// --configurar (`make sefaz-teste CONFIGURAR=1`), writing them into the folder's settings file.
// Whatever goes wrong, the process is killed (by its id) before the object goes.
class ServicoDeHomologacao {
 public:
  // In a folder of its own ("run" in a temporary folder).
  ServicoDeHomologacao() : pasta_(aparte_ / "run") {}
  // With --configurar on the program folder `pasta` (its settings file as it stands there).
  explicit ServicoDeHomologacao(fs::path pasta) : pasta_(std::move(pasta)), configurar_(true) {}
  // With --configurar on the monitor's program folder, as a user does before `make run`: the
  // monitor's settings are written into its folder before each start, and what the service
  // wrote there is what the monitor starts with afterwards.
  explicit ServicoDeHomologacao(MonitorProgram& monitor)
      : pasta_(monitor.Folder()), configurar_(true), monitor_(&monitor) {}
  ~ServicoDeHomologacao() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServicoDeHomologacao(const ServicoDeHomologacao&) = delete;
  ServicoDeHomologacao& operator=(const ServicoDeHomologacao&) = delete;

  // Starts it and waits until it serves (up to 10 s); the settings it printed, section by section
  // (none when it did not start).
  std::vector<std::tuple<std::string, std::string, std::string>> Iniciar() {
    std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
    const std::string programa = orvo::testing::MonitorProgramPath("orvo_sefaz_teste");
    if (programa.empty()) {
      ADD_FAILURE() << "no orvo_sefaz_teste beside the test program";
      return ajustes;
    }
    if (monitor_ != nullptr) monitor_->WriteSettings();
    const std::string pasta = pasta_.string(), saida = Console().string();
    fs::remove(Console());  // the last run's "serving" must not be taken for this one's
    const pid_t pai = getpid();
    pid_ = fork();
    if (pid_ < 0) {
      ADD_FAILURE() << "fork failed";
      return ajustes;
    }
    if (pid_ == 0) {
      // A test program that dies takes the service with it; nothing it has open goes along.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != pai) _exit(127);
      const int fd = open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
      dup2(fd, 2);
      close_range(3, ~0U, 0);
      if (configurar_)
        execl(programa.c_str(), programa.c_str(), pasta.c_str(), "--configurar", static_cast<char*>(nullptr));
      else
        execl(programa.c_str(), programa.c_str(), pasta.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 400 && Saida().find("Ctrl+C ends the service.") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string saida_texto = Saida();
    EXPECT_NE(saida_texto.find("Ctrl+C ends the service."), std::string::npos) << saida_texto;
    if (monitor_ != nullptr) monitor_->ReadSettings();
    std::string secao;
    std::smatch m;
    for (size_t inicio = 0, fim; (fim = saida_texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
      const std::string linha = saida_texto.substr(inicio, fim - inicio);
      if (std::regex_match(linha, m, std::regex("  \\[(\\w+)\\]"))) secao = m.str(1);
      else if (!secao.empty() && std::regex_match(linha, m, std::regex("  (\\w+)=(.*)")))
        ajustes.emplace_back(secao, m.str(1), m.str(2));
    }
    return ajustes;
  }
  // Ends it as Ctrl+C does; it must end cleanly.
  void Parar() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int estado = 0;
    waitpid(pid_, &estado, 0);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << Saida();
  }
  // What it wrote on its console since it last started.
  std::string Saida() const { return fs::exists(Console()) ? ReadFileBytes(Console()) : std::string(); }
  fs::path Registros() const { return pasta_ / "sefaz-teste" / "autoridade"; }
  // A file the service wrote for the user beside its records ("cte-exemplo.ini", "servicos.ini"...).
  fs::path Exemplo(const std::string& nome) const { return pasta_ / "sefaz-teste" / nome; }

 private:
  fs::path Console() const { return aparte_ / "servico.out"; }

  orvo::testing::TempDir aparte_;
  fs::path pasta_;
  bool configurar_ = false;
  MonitorProgram* monitor_ = nullptr;
  pid_t pid_ = -1;
};

// Both programs of the road on one program folder, as a user runs them: `make sefaz-teste
// CONFIGURAR=1`, then `make run` on the settings file the service wrote. Both end with it.
class ServicoEMonitor {
 public:
  ~ServicoEMonitor() { Parar(); }
  // The service, then the monitor; false (with the reason reported) when either did not start.
  bool Iniciar() {
    if (servico.Iniciar().empty()) return false;
    const bool iniciado = monitor.Start();
    EXPECT_TRUE(iniciado) << monitor.Output();
    return iniciado;
  }
  // The monitor (which must end cleanly), then the service.
  void Parar() {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }

  MonitorProgram monitor;
  ServicoDeHomologacao servico{monitor};
};

}  // namespace orvo::monitor::teste
