// sat/internal/executor_da_biblioteca.h — the calls into a SAT device maker's library, made on one
// thread of their own per loaded library, one at a time and in order (the libraries are not
// thread-safe). The caller waits for its call no longer than its limit and, once the program is
// asked to stop, no longer at all (platform/net/wait_interrupt.h). A call given up on cannot be
// killed: it stays in the library, every further call to that library is refused at once while it
// has not returned, and what it returns late is kept aside to be logged, never handed to another
// call. The library stays loaded (the executor holds its own reference) until that call returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvo::sat {

struct EstadoDaBiblioteca;

// One export looked up by CarregarExportacoes: its address, the reference on the library the
// look-up took (also when only the export is missing) and, when the library itself did not load,
// why.
struct ExportacaoCarregada {
  bool Carregada = false;
  void* Endereco = nullptr;
  void* Modulo = nullptr;
  std::string Motivo;
};

// Loads the library `ABiblioteca` and looks up `AExportacoes` in order on a thread of its own (the
// load runs the library's own start-up code, which may never return), stopping after the first of
// the first `AObrigatorias` that fails. The caller waits as it does for a call (limit and stop,
// EOrvoSATSemResposta naming the load). A load given up on holds every further load refused at
// once (EOrvoSATErro "SAT ocupado: ...") until it returns; then it gives back what it loaded, so
// the next command loads the library afresh, as a new monitor would.
std::vector<ExportacaoCarregada> CarregarExportacoes(const std::string& ABiblioteca,
                                                     const std::vector<std::string>& AExportacoes,
                                                     std::size_t AObrigatorias, int ATempoLimiteMs);

// Raises the busy error when a load given up on has not returned yet.
void RecusarSeCargaPresa();

// Whether a call or a load is still inside a SAT library (given up on or not).
bool BibliotecaPresa();

class ExecutorDaBiblioteca {
 public:
  // A call that returned after its caller had given up on it: the export, the session it was
  // made for, and its reply or, when it raised, the failure's text.
  struct ChamadaTardia {
    std::string Exportacao;
    int32_t Sessao = 0;
    std::string Resposta;
    std::string Falha;
  };

  // The executor of the loaded library that holds `AExportacao` (an address bound from it):
  // the library's thread already running when another user of the library has one (a call it
  // left in the library still counts), else a new one. Raises EOrvoSATErro when no thread can
  // be started.
  explicit ExecutorDaBiblioteca(void* AExportacao);
  // Lets the library's thread go: an idle one ends now and gives the library back before this
  // returns; one still inside a call ends, and gives the library back, once that call returns.
  ~ExecutorDaBiblioteca();
  ExecutorDaBiblioteca(const ExecutorDaBiblioteca&) = delete;
  ExecutorDaBiblioteca& operator=(const ExecutorDaBiblioteca&) = delete;

  // Runs `AChamada` on the library's thread and gives its reply (or raises its failure). Raises
  // EOrvoSATSemResposta when it did not return within `ATempoLimiteMs` (negative: no limit) or the
  // program is asked to stop meanwhile (a stop already asked calls nothing), and EOrvoSATErro at
  // once, calling nothing, while an earlier call still has not returned. `AExportacao` and
  // `ASessao` name the call in those errors; `ANota` follows the error of a call given up on.
  std::string Chamar(const std::string& AExportacao, int32_t ASessao, std::function<std::string()> AChamada,
                     int ATempoLimiteMs, const std::string& ANota = "");

  // The calls that returned late since the last time, taken.
  std::vector<ChamadaTardia> TomarTardias();

 private:
  std::shared_ptr<EstadoDaBiblioteca> FEstado;
};

}  // namespace orvo::sat
