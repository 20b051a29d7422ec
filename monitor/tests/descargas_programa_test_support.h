// monitor/tests/descargas_programa_test_support.h — the flushes to disk and the renames the
// monitor program makes while one command runs, watched by strace: what the tests of a command's
// crash safety check.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// The flushes to disk (fsync, fdatasync and their kin) and the renames of the program while one
// command runs, seen by strace attached to every thread of the program for that command alone.
class FlushesDoPrograma {
 public:
  explicit FlushesDoPrograma(pid_t programa) {
    const std::string pid = std::to_string(programa), saida = (dir_ / "strace.txt").string(),
                      erros = (dir_ / "strace.err").string();
    const pid_t pai = getpid();
    strace_ = fork();
    if (strace_ == 0) {
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != pai) _exit(127);
      const int fd = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0) _exit(127);
      dup2(fd, 2);
      execlp("strace", "strace", "-f", "-y", "-e",
             "trace=fsync,fdatasync,syncfs,sync_file_range,msync,sync,rename,renameat,renameat2",
             "-o", saida.c_str(), "-p", pid.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Traced from the moment strace says it holds the program.
    for (int i = 0; i < 7200 && Erros().find("attached") == std::string::npos; ++i) {
      if (waitpid(strace_, nullptr, WNOHANG) == strace_) {
        strace_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~FlushesDoPrograma() { Parar(); }

  bool Ativo() const { return strace_ > 0; }
  std::string Erros() const {
    return std::filesystem::exists(dir_ / "strace.err") ? orvo::testing::ReadFileBytes(dir_ / "strace.err") : "";
  }

  // Detaches strace; one line per flush ("fsync(5</path>)"), in order.
  std::vector<std::string> Parar() {
    if (strace_ > 0) {
      kill(strace_, SIGINT);
      waitpid(strace_, nullptr, 0);
      strace_ = -1;
    }
    std::vector<std::string> linhas;
    const std::regex chamada("^\\d+ +((fsync|fdatasync|syncfs|sync_file_range|msync|sync)\\(.*)$");
    const std::regex renomeacao("^\\d+ +((rename|renameat|renameat2)\\(.*)$");
    std::smatch m;
    std::istringstream texto(
        std::filesystem::exists(dir_ / "strace.txt") ? orvo::testing::ReadFileBytes(dir_ / "strace.txt") : "");
    std::map<std::string, std::string> em_curso;  // thread -> the path of its unfinished flush
    const std::regex caminho_do_flush("^(\\d+) +(?:fsync|fdatasync|syncfs|sync_file_range)\\(\\d+<([^>]*)>");
    const std::regex retomado("^(\\d+) +<\\.\\.\\. (?:fsync|fdatasync|syncfs|sync_file_range) resumed>");
    // The folder of a path relative to a descriptor is shown beside it (AT_FDCWD</folder>).
    const std::regex nomes(
        "^\\d+ +rename(?:at2?)?\\((?:AT_FDCWD(?:<[^>]*>)?, )?\"([^\"]*)\", (?:AT_FDCWD(?:<[^>]*>)?, )?\"([^\"]*)\"");
    for (std::string linha; std::getline(texto, linha);) {
      // Starting a file's write-back (SYNC_FILE_RANGE_WRITE alone, without waiting) makes
      // nothing durable: it is no flush.
      if (linha.find("sync_file_range(") != std::string::npos &&
          linha.find("SYNC_FILE_RANGE_WRITE") != std::string::npos && linha.find("WAIT") == std::string::npos)
        continue;
      if (std::regex_search(linha, m, caminho_do_flush)) {
        ordem_.push_back("inicio " + m.str(2));
        if (linha.find("<unfinished") == std::string::npos)
          ordem_.push_back("fim " + m.str(2));
        else
          em_curso[m.str(1)] = m.str(2);
      } else if (std::regex_search(linha, m, retomado) && em_curso.count(m.str(1)) != 0) {
        ordem_.push_back("fim " + em_curso[m.str(1)]);
      } else if (std::regex_search(linha, m, nomes)) {
        ordem_.push_back("rename " + m.str(1) + " " + m.str(2));
      }
      if (std::regex_match(linha, m, chamada)) linhas.push_back(m.str(1));
      if (std::regex_match(linha, m, renomeacao)) renomeacoes_.push_back(m.str(1));
    }
    return linhas;
  }
  // The renames seen until Parar, one line each, in order.
  const std::vector<std::string>& Renomeacoes() const { return renomeacoes_; }
  // Until Parar, in order: "inicio <path>" where a flush starts, "fim <path>" where it ended
  // and "rename <from> <to>".
  const std::vector<std::string>& Ordem() const { return ordem_; }

 private:
  orvo::testing::TempDir dir_;
  pid_t strace_ = -1;
  std::vector<std::string> renomeacoes_;
  std::vector<std::string> ordem_;
};

}  // namespace orvo::monitor::teste
