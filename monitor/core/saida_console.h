// monitor/core/saida_console.h — the monitor's console lines (its pane and start lines on the
// standard output), written by a thread of their own so that a console nobody reads — a pipe
// left full by the program that started the monitor, a terminal stopped with Ctrl+S — never
// holds up the command loop, nor a stop request.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace orvo::monitor {

class TSaidaDoConsole {
 public:
  // Lines for descriptor `fd`; at most `limite` bytes wait to be written: lines beyond it are
  // left out, and their count is said once the output takes lines again.
  explicit TSaidaDoConsole(int fd, size_t limite = size_t{1} << 20);
  // Joins the writer when it is idle; a writer held by an unread output is left to the end of
  // the process (see Esvaziar).
  ~TSaidaDoConsole();
  TSaidaDoConsole(const TSaidaDoConsole&) = delete;
  TSaidaDoConsole& operator=(const TSaidaDoConsole&) = delete;

  // The line (a line break added) to be written; never waits.
  void Escrever(const std::string& linha);
  // Waits up to `prazo` for every line given so far to be written; whether they were.
  bool Esvaziar(std::chrono::milliseconds prazo);
  // Lines left out because the output took none (since the last note of them).
  size_t Omitidas() const;

  // The monitor's standard output and error, made at their first use and kept to the end of
  // the process (a writer held by an unread output must outlive everything else).
  static TSaidaDoConsole& Padrao();
  static TSaidaDoConsole& Erros();
  // Whether the standard error's writer was made (the end drains only what was written).
  static bool ErrosEmUso();

 private:
  void Escritor();

  const int FFd;
  const size_t FLimite;
  mutable std::mutex FTrava;
  std::condition_variable FHaLinhas, FEscrito;
  std::deque<std::string> FFila;
  size_t FBytes = 0;         // waiting in the queue
  size_t FOmitidas = 0;      // left out since the last note
  bool FEscrevendo = false;  // a block is in the writer's hands
  bool FFim = false;
  bool FFechada = false;     // the reader has gone: lines are dropped
  bool FSemEscritor = false; // no thread could be made: lines are written as they come
  std::thread FThread;
};

}  // namespace orvo::monitor
