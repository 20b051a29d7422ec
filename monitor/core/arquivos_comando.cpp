#include "monitor/core/arquivos_comando.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "foundation/util_filesio.h"
#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/descritor_io.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::monitor {

namespace {

struct Descritor {
  int fd;
  explicit Descritor(int f) : fd(f) {}
  ~Descritor() {
    if (fd >= 0) close(fd);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
};

struct Partes {
  std::string pasta, nome, extensao;
  explicit Partes(std::string_view caminho) {
    orvo::foundation::SepararCaminhoDoArquivo(caminho, pasta, nome, extensao);
  }
};

}  // namespace

bool RenomearSemSubstituir(const std::string& de, const std::string& para) {
  if (renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link fails on an existing name.
  if (link(de.c_str(), para.c_str()) != 0) return false;
  unlink(de.c_str());
  return true;
}

void SincronizarArquivo(const std::string& caminho) {
  Descritor f(open(caminho.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd >= 0) fsync(f.fd);
}

void SincronizarPastaDe(const std::string& caminho) {
  const std::string pasta = PastaDe(caminho);
  Descritor d(open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) fsync(d.fd);
}

bool ExisteEntrada(const std::string& caminho) {
  struct stat st {};
  return lstat(caminho.c_str(), &st) == 0;
}

TLeituraArquivo LerArquivoComum(const std::string& caminho, size_t limite, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK: a pipe put under the name must not hold the monitor up; it is refused below.
  Descritor f(open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const auto nao_comum = [] {
    errno = 0;
    return TLeituraArquivo::NaoComum;
  };
  const auto grande_demais = [] {
    errno = EFBIG;
    return TLeituraArquivo::GrandeDemais;
  };
  if (f.fd < 0) {
    if (errno == ENOENT) return TLeituraArquivo::Ausente;
    // O_NOFOLLOW refuses a symbolic link under the name with ELOOP.
    return errno == ELOOP ? nao_comum() : TLeituraArquivo::Ilegivel;
  }
  struct stat st {};
  if (fstat(f.fd, &st) != 0) return TLeituraArquivo::Ilegivel;
  if (!S_ISREG(st.st_mode)) return nao_comum();
  if (static_cast<unsigned long long>(st.st_size) > limite) return grande_demais();
  // One byte more than the file holds: a read that does not fill it has reached the end, so a
  // file that did not grow is read in one call.
  bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t lidos = 0;
  for (;;) {
    if (lidos == bytes.size()) {
      // The file may have grown since fstat: read on, within the limit.
      if (bytes.size() > limite) return grande_demais();
      bytes.resize(bytes.size() + 4096);
    }
    const size_t pedidos = bytes.size() - lidos;
    const ssize_t n = read(f.fd, bytes.data() + lidos, pedidos);
    if (n < 0) {
      if (errno == EINTR) continue;
      return TLeituraArquivo::Ilegivel;
    }
    if (n == 0) break;
    lidos += static_cast<size_t>(n);
    // A regular file gives fewer bytes than asked only at its end.
    if (static_cast<size_t>(n) < pedidos) break;
  }
  bytes.resize(lidos);
  if (lidos > limite) return grande_demais();
  return TLeituraArquivo::Lido;
}

std::string CausaDaFalha(int erro) { return erro == 0 ? "não é um arquivo comum" : orvo::rtl::DescricaoErroDoSistema(erro); }

namespace {

int CriarArquivoNovo(const std::string& caminho) {
  return open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::string ErroAoGravar(const std::string& caminho, int erro) {
  return "Erro ao gravar: " + caminho + " (" + orvo::rtl::DescricaoErroDoSistema(erro) + ")";
}

// With `falha_da_descarga`, a flush that fails is put there and the file kept.
void GravarArquivoCriado(int fd, const std::string& caminho, std::string_view bytes, bool com_o_comando,
                         std::string* falha_da_descarga = nullptr) {
  Descritor f(fd);
  if (f.fd < 0) throw std::runtime_error(ErroAoGravar(caminho, errno));
  rtl::TDescargasPendentes* descargas = com_o_comando ? rtl::DescargasAtivas() : nullptr;
  bool escrito = rtl::WriteAll(f.fd, bytes);
  if (escrito && (descargas == nullptr || !descargas->AdiarArquivo(f.fd, caminho)) && fsync(f.fd) != 0) {
    if (falha_da_descarga != nullptr) {
      *falha_da_descarga = ErroAoGravar(caminho, errno);
      return;
    }
    escrito = false;
  }
  if (!escrito) {
    const int erro = errno;
    unlink(caminho.c_str());
    throw std::runtime_error(ErroAoGravar(caminho, erro));
  }
}

}  // namespace

void GravarArquivoNovo(const std::string& caminho, std::string_view bytes, bool com_o_comando) {
  GravarArquivoCriado(CriarArquivoNovo(caminho), caminho, bytes, com_o_comando);
}

namespace {

int RecriarArquivo(const std::string& caminho) {
  int fd = CriarArquivoNovo(caminho);
  if (fd < 0 && errno == EEXIST) {
    unlink(caminho.c_str());
    fd = CriarArquivoNovo(caminho);
  }
  return fd;
}

}  // namespace

void RegravarArquivo(const std::string& caminho, std::string_view bytes, bool com_o_comando) {
  GravarArquivoCriado(RecriarArquivo(caminho), caminho, bytes, com_o_comando);
}

namespace {

// Gives the unnamed file `fd` the name `caminho`, never through an existing entry: one left
// under the name (a file of an earlier try, a symbolic link: the entry itself, never its
// target) is removed first, as RecriarArquivo does. Whether the file took the name.
bool NomearArquivoSemNome(int fd, const std::string& caminho) {
  const std::string proprio = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, caminho.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != EEXIST) return false;
  unlink(caminho.c_str());
  return linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, caminho.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

std::string RegravarArquivoDescarregado(const std::string& caminho, std::string_view bytes) {
  // Written and flushed with no name in its folder, then linked under its name: the flush then
  // carries the file alone, not the folder's entries changed since the last one (a file system
  // without a journal writes each changed block of the folder at a new file's flush, one by
  // one, and a folder of thousands of files has many), and the folder's own flush after the
  // answer is put in place takes the name to the disk with the renames around it. Until it is
  // linked nothing of it is in the folder: a crash leaves the name as absent as a crash before
  // the write. Where the folder cannot hold an unnamed file (a file system without them, no
  // /proc to link it from), the file is created under its name as before.
  const std::string pasta = PastaDe(caminho);
  Descritor f(open(pasta.empty() ? "." : pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (f.fd >= 0) {
    if (!rtl::WriteAll(f.fd, bytes)) {
      const int erro = errno;
      // As the file written under its name: nothing is left under the name.
      unlink(caminho.c_str());
      throw std::runtime_error(ErroAoGravar(caminho, erro));
    }
    // A flush that fails is answered, the file kept under its name.
    const std::string falha = fsync(f.fd) == 0 ? std::string() : ErroAoGravar(caminho, errno);
    if (NomearArquivoSemNome(f.fd, caminho)) return falha;
    // Not linked: written again under its name below, which names the cause if it fails too.
  }
  std::string falha;
  GravarArquivoCriado(RecriarArquivo(caminho), caminho, bytes, false, &falha);
  return falha;
}

namespace {

// Opens the file to append to; a symbolic link under the name (refused by O_NOFOLLOW with ELOOP)
// is not a regular file, errno 0.
int AbrirParaAcrescentar(const std::string& caminho) {
  const int fd = open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0 && errno == ELOOP) errno = 0;
  return fd;
}

}  // namespace

bool AcrescentarArquivoComum(const std::string& caminho, std::string_view bytes) {
  Descritor f(AbrirParaAcrescentar(caminho));
  if (f.fd < 0) return false;
  struct stat st {};
  if (fstat(f.fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = 0;
    return false;
  }
  return rtl::WriteAll(f.fd, bytes);
}

TArquivoAcrescentado::~TArquivoAcrescentado() {
  if (FFd >= 0) close(FFd);
}

bool TArquivoAcrescentado::Acrescentar(const std::string& caminho, std::string_view bytes) {
  std::lock_guard lock(FMutex);
  if (FFd >= 0) {
    // The file kept open is written while its name still names it; a name removed, replaced
    // (the log cut to its last lines is renamed over it) or given to another file opens the
    // file under the name again, as the first line did.
    struct stat st {};
    if (caminho == FCaminho && lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FDispositivo &&
        st.st_ino == FInode) {
      if (rtl::WriteAll(FFd, bytes)) return true;
      const int erro = errno;
      close(FFd);
      FFd = -1;
      errno = erro;
      return false;
    }
    close(FFd);
    FFd = -1;
  }
  const int fd = AbrirParaAcrescentar(caminho);
  if (fd < 0) return false;
  struct stat st {};
  const bool visto = fstat(fd, &st) == 0;
  if (!visto || !S_ISREG(st.st_mode)) {
    const int erro = visto ? 0 : errno;
    close(fd);
    errno = erro;
    return false;
  }
  if (!rtl::WriteAll(fd, bytes)) {
    const int erro = errno;
    close(fd);
    errno = erro;
    return false;
  }
  FFd = fd;
  FCaminho = caminho;
  FDispositivo = st.st_dev;
  FInode = st.st_ino;
  return true;
}

bool RemoverEntrada(const std::string& caminho) { return unlink(caminho.c_str()) == 0 || errno == ENOENT; }

void PassoDoComando(std::string_view passo) {
  static const char* const alvo = std::getenv("ORVO_MONITOR_FALHAR_EM");
  if (alvo != nullptr && passo == alvo) raise(SIGKILL);
  static const char* const pausa = std::getenv("ORVO_MONITOR_PAUSAR_EM");
  if (pausa != nullptr && passo == pausa) raise(SIGSTOP);
}

void PausaDoPasso(std::string_view passo, std::stop_token parar) {
  static const char* const alvo = std::getenv("ORVO_MONITOR_PAUSAR_EM");
  static const char* const pausa = std::getenv("ORVO_MONITOR_PAUSA");
  if (alvo == nullptr || pausa == nullptr || passo != alvo) return;
  while (!parar.stop_requested() && ExisteEntrada(pausa)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEscritor EscritorDoArquivo(const std::string& caminho) {
  Descritor f(open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (f.fd < 0) return TEscritor::Desconhecido;
  // A read lease is refused while any process has the file open for writing. A lease granted
  // goes with the descriptor's close, before close returns: a writer opening the file later is
  // never held up by it. A lease is also refused, with another error, on a file of another
  // account and where the file system has none.
  if (fcntl(f.fd, F_SETLEASE, F_RDLCK) == 0) return TEscritor::Nenhum;
  return errno == EAGAIN || errno == EBUSY ? TEscritor::Presente : TEscritor::Desconhecido;
}

bool AbertoParaEscrita(const std::string& caminho) { return EscritorDoArquivo(caminho) == TEscritor::Presente; }

std::string PastaDe(std::string_view caminho) { return Partes(caminho).pasta; }

std::string NomeDe(std::string_view caminho) {
  Partes p(caminho);
  return p.nome + p.extensao;
}

std::string ExtensaoDe(std::string_view caminho) { return Partes(caminho).extensao; }

}  // namespace orvo::monitor
