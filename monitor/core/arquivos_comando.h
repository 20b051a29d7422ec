// monitor/core/arquivos_comando.h — the file operations of the command intake and the
// answer writer that keep a command or an answer whole across a crash, and the look-ups of
// command and answer files by name without regard to case.
#pragma once
#include <sys/types.h>

#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

namespace orvo::monitor {

// Renames a file without ever replacing an existing one; whether it was renamed.
bool RenomearSemSubstituir(const std::string& de, const std::string& para);

// Makes the written content of a file reach the disk.
void SincronizarArquivo(const std::string& caminho);
// Makes a rename or removal done in the folder of the file reach the disk.
void SincronizarPastaDe(const std::string& caminho);

// Whether a name exists in its folder; a symbolic link counts as itself, never as its target.
bool ExisteEntrada(const std::string& caminho);

// How reading a command, answer or log file ended.
enum class TLeituraArquivo { Lido, Ausente, NaoComum, GrandeDemais, Ilegivel };
// Reads a regular file of at most `limite` bytes without ever following a symbolic link:
// a link, a folder, a pipe or a device is NaoComum and is not opened for reading. When not
// Lido, errno holds the cause as CausaDaFalha names it (0 for NaoComum, EFBIG for GrandeDemais).
TLeituraArquivo LerArquivoComum(const std::string& caminho, size_t limite, std::string& bytes);

// The cause of a failed read, write or append of these functions, as the log lines and the
// answers name it: the system's own (a full disk, a refused access, an input/output error), or
// "não é um arquivo comum" for 0, which they leave for a link or other entry that is not a
// regular file. A cause is named, never guessed.
std::string CausaDaFalha(int erro);

// Creates a file that did not exist (never through an existing name or a symbolic link),
// readable and writable by its owner only, writes the bytes and makes them reach the disk:
// at once, or with `com_o_comando` at the flush of the thread's active collector (when there
// is one and it takes the file). Raises std::runtime_error when it cannot.
void GravarArquivoNovo(const std::string& caminho, std::string_view bytes, bool com_o_comando = false);
// GravarArquivoNovo after whatever entry is under the name (a file of an earlier try, a
// symbolic link: the entry itself, never its target) is removed; the name is removed only when
// it is taken.
void RegravarArquivo(const std::string& caminho, std::string_view bytes, bool com_o_comando = false);
// RegravarArquivo flushing the file at once, whose flush failing is not raised but answered
// as the flush collector reports it ("Erro ao gravar: <path> (<system message>)"; empty when
// the bytes reached the disk), the file left under its name. The name appears only once the
// file is written and flushed; the folder's entry itself reaches the disk with the folder's
// next flush.
std::string RegravarArquivoDescarregado(const std::string& caminho, std::string_view bytes);
// Appends the bytes to a regular file, created readable and writable by its owner only
// when missing; a symbolic link or anything else that is not a regular file is refused.
// Whether the bytes were written; when not, errno holds the cause (0: not a regular file).
bool AcrescentarArquivoComum(const std::string& caminho, std::string_view bytes);
// A file that receives bytes at its end, as AcrescentarArquivoComum writes them, kept open
// between writes while its name still names it (a file put under the name instead, or the name
// removed, is opened again). Writers on several threads take turns.
class TArquivoAcrescentado {
 public:
  TArquivoAcrescentado() = default;
  ~TArquivoAcrescentado();
  TArquivoAcrescentado(const TArquivoAcrescentado&) = delete;
  TArquivoAcrescentado& operator=(const TArquivoAcrescentado&) = delete;
  // Appends the bytes to the file `caminho`; whether they were written (errno as
  // AcrescentarArquivoComum leaves it).
  bool Acrescentar(const std::string& caminho, std::string_view bytes);

 private:
  std::mutex FMutex;
  std::string FCaminho;
  int FFd = -1;
  dev_t FDispositivo = 0;
  ino_t FInode = 0;
};
// Removes a name from its folder (a symbolic link itself, never its target); whether it
// is gone.
bool RemoverEntrada(const std::string& caminho);

// Fault injection for the crash tests of the intake: when the environment variable
// ORVO_MONITOR_FALHAR_EM names `passo`, the process ends at once with SIGKILL, as a power
// cut or `kill -9` at that point would end it. When ORVO_MONITOR_PAUSAR_EM names it, the
// process stops itself there (SIGSTOP) until it is continued (SIGCONT), so a test arranges
// what happens at that moment of a command (the disk filled up while the command is being
// answered). Without the variables nothing happens.
void PassoDoComando(std::string_view passo);
// Pause injection for the tests of the work the monitor does beside its intake: when
// ORVO_MONITOR_PAUSAR_EM names `passo`, the calling thread waits there while the file named by
// ORVO_MONITOR_PAUSA exists (the test lets it go by removing the file), or until a stop is
// requested. Without the variables nothing happens.
void PausaDoPasso(std::string_view passo, std::stop_token parar);

// Whether some process holds the file open for writing (its writer has not finished it), as
// far as the system can tell: it cannot for a file of another account (unless the monitor runs
// as root) nor on a file system without leases.
enum class TEscritor { Nenhum, Presente, Desconhecido };
TEscritor EscritorDoArquivo(const std::string& caminho);
// EscritorDoArquivo is Presente.
bool AbertoParaEscrita(const std::string& caminho);

// Folder of a path with its trailing "/" ("" for a bare name), its name, its extension
// (from the last "." of the name, "." included).
std::string PastaDe(std::string_view caminho);
std::string NomeDe(std::string_view caminho);
std::string ExtensaoDe(std::string_view caminho);

}  // namespace orvo::monitor
