// platform/rtl/descargas_pendentes.h — flushes to disk put off to the end of one unit of work
// (a command of the monitor). While a collector is active on a thread, the savers of that
// thread write their files and register what must reach the disk (the files they created,
// the folders whose entries they changed) instead of flushing each time; `Descarregar` then
// flushes each of them once, all files at the same time and then all folders at the same
// time (on a busy disk several flushes in flight together take little longer than one).
// Without an active collector (library use, start-up, other threads) every saver flushes at
// once.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace orvo::rtl {

class TDescargasPendentes {
 public:
  // Becomes the thread's active collector until it goes (the one it replaced is active again).
  TDescargasPendentes();
  // Flushes what is still pending (a failure is only left out: whoever needed to know it
  // called Descarregar before), then lets the old contents of the files it replaced go.
  ~TDescargasPendentes();
  TDescargasPendentes(const TDescargasPendentes&) = delete;
  TDescargasPendentes& operator=(const TDescargasPendentes&) = delete;

  // The file open as `fd` (kept open through a copy of the descriptor, so that a later
  // rename does not lose it) will be flushed by Descarregar; false when it is not taken (no
  // copy of the descriptor could be made, or enough files wait already): the caller flushes
  // it at once.
  bool AdiarArquivo(int fd, const std::string& caminho);
  // The new content of `destino`, written whole to `temporario` (open as `fd`), goes into
  // place at Descarregar: flushed first, then renamed over `destino`, so a power cut leaves
  // the old content or the new. Until then `destino` keeps its old content. A newer
  // replacement of the same file takes the place of one still waiting (its temporary file is
  // removed). False when it is not taken (as AdiarArquivo): the caller flushes and renames.
  bool AdiarSubstituicao(int fd, const std::string& temporario, const std::string& destino);
  // A replacement of `destino` still waiting is dropped (its temporary file removed): the
  // file is being written in place now, and an older content must not follow it.
  void DescartarSubstituicao(const std::string& destino);
  // The folder's entries will be flushed by Descarregar (once).
  void AdiarPasta(const std::string& pasta);
  // The caller flushes `pasta` itself after the next Descarregar, once it has renamed an entry
  // of its own into it (a command's answer put in place): that Descarregar leaves the folder's
  // flush to the caller's, for the files it created there and the replacements it renames into
  // it. Their contents are flushed first as always; a journalled file system keeps the renames
  // and creations of a folder in their order, so the one flush after the caller's rename takes
  // them to disk before, or with, the caller's entry, never after it. For that one Descarregar.
  void PastaDescarregadaDepois(const std::string& pasta);
  // Whether the file was registered and not flushed yet: a file this unit of work created,
  // whose earlier content nobody relies on yet.
  bool Pendente(const std::string& caminho) const;
  // Whether nothing waits for Descarregar.
  bool Vazia() const { return FArquivos.empty() && FPastas.empty(); }
  // Whether replacements may wait for Descarregar now (see TSubstituicoesNoFim).
  bool SubstituicoesNoFim() const { return FSubstituicoesNoFim > 0; }
  // Flushes every file and folder waiting, each once and all at the same time; as soon as the
  // new contents of the waiting replacements reached the disk, puts each in place and flushes
  // their folders, while the other flushes go on. A new file and its folder need no order
  // between them: until this returns, nothing says the file is there. What failed as "Erro ao gravar: <path> (<system
  // message>)", empty when everything reached the disk. Nothing stays pending, but with
  // `substituicoes` false the waiting replacements wait on (their old content is on disk
  // already; they go into place at a later flush). The old content a replacement takes the
  // place of is held open until the unit of work ends, then let go on a kept thread: giving its
  // space back (and, on a disk mounted with discard, telling the disk) is no part of the rename
  // the unit waits for. A unit holds a few of them at a time, and only a few wait for the thread
  // across the process: past that the unit lets its own go itself, so the descriptors it holds
  // have a fixed bound whatever the thread's pace.
  std::string Descarregar(bool substituicoes = true);

 private:
  friend class TSubstituicoesNoFim;
  // A file (`temporario` empty) or a replacement waits for Descarregar on a copy of `fd`.
  bool Adiar(int fd, const std::string& caminho, const std::string& temporario);
  struct TArquivo {
    int fd;
    std::string caminho;
    std::string temporario;  // a replacement's new content, renamed over `caminho` once flushed
  };
  // The old contents replaced by Descarregar, open (O_PATH) until they are let go.
  void SoltarSubstituidos();
  std::vector<TArquivo> FArquivos;
  std::vector<std::string> FPastas;
  std::string FPastaDepois;  // see PastaDescarregadaDepois; empty: none
  std::vector<int> FSubstituidos;
  TDescargasPendentes* FAnterior;
  int FSubstituicoesNoFim = 0;
};

// While it lives, files the thread's active collector sees replaced (files nobody reads
// before the unit of work ends: the requests and replies kept of an exchange) keep their old
// content until the collector's Descarregar puts the new one in place after its flush,
// instead of each being flushed on its own before its rename. Without an active collector it
// does nothing.
class TSubstituicoesNoFim {
 public:
  TSubstituicoesNoFim();
  ~TSubstituicoesNoFim();
  TSubstituicoesNoFim(const TSubstituicoesNoFim&) = delete;
  TSubstituicoesNoFim& operator=(const TSubstituicoesNoFim&) = delete;

 private:
  TDescargasPendentes* FDescargas;
};

// For tests: from now on the old contents to let go are handed to `executor` (which runs the task
// when it chooses, or never) instead of the kept thread; an empty one gives the kept thread back.
// What it holds and has not run still counts towards the bound of those waiting.
void SoltarSubstituidosCom(std::function<void(std::function<void()>)> executor);

// The thread's active collector; null when none is.
TDescargasPendentes* DescargasAtivas();

// What the thread's active collector holds, flushed now (nothing without one): before anything
// leaves the machine or is recorded as done. What failed, as Descarregar says; empty when
// everything reached the disk. With `substituicoes` false (before a request leaves, when only
// what the command created must be on disk) the waiting replacements wait on.
std::string DescarregarPendentes(bool substituicoes = true);

// The folder's entries to disk: now without an active collector, else at its Descarregar.
// False (errno set) when a flush made now failed.
bool SincronizarPasta(const std::string& pasta);

}  // namespace orvo::rtl
