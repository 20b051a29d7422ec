#include "monitor/core/arquivos_comando.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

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
  if (f.fd < 0) {
    if (errno == ENOENT) return TLeituraArquivo::Ausente;
    return errno == ELOOP ? TLeituraArquivo::NaoComum : TLeituraArquivo::Ilegivel;
  }
  struct stat st {};
  if (fstat(f.fd, &st) != 0) return TLeituraArquivo::Ilegivel;
  if (!S_ISREG(st.st_mode)) return TLeituraArquivo::NaoComum;
  if (static_cast<unsigned long long>(st.st_size) > limite) return TLeituraArquivo::GrandeDemais;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t lidos = 0;
  for (;;) {
    if (lidos == bytes.size()) {
      // The file may have grown since fstat: read on, within the limit.
      if (bytes.size() > limite) return TLeituraArquivo::GrandeDemais;
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t n = read(f.fd, bytes.data() + lidos, bytes.size() - lidos);
    if (n < 0) {
      if (errno == EINTR) continue;
      return TLeituraArquivo::Ilegivel;
    }
    if (n == 0) break;
    lidos += static_cast<size_t>(n);
  }
  bytes.resize(lidos);
  if (lidos > limite) return TLeituraArquivo::GrandeDemais;
  return TLeituraArquivo::Lido;
}

void GravarArquivoNovo(const std::string& caminho, std::string_view bytes, bool com_o_comando) {
  Descritor f(open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (f.fd < 0) throw std::runtime_error("Erro ao gravar: " + caminho + " (" + orvo::rtl::DescricaoErroDoSistema(errno) + ")");
  rtl::TDescargasPendentes* descargas = com_o_comando ? rtl::DescargasAtivas() : nullptr;
  if (!rtl::WriteAll(f.fd, bytes) ||
      ((descargas == nullptr || !descargas->AdiarArquivo(f.fd, caminho)) && fsync(f.fd) != 0)) {
    const int erro = errno;
    unlink(caminho.c_str());
    throw std::runtime_error("Erro ao gravar: " + caminho + " (" + orvo::rtl::DescricaoErroDoSistema(erro) + ")");
  }
}

bool AcrescentarArquivoComum(const std::string& caminho, std::string_view bytes) {
  Descritor f(open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (f.fd < 0) return false;
  struct stat st {};
  if (fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return rtl::WriteAll(f.fd, bytes);
}

bool RemoverEntrada(const std::string& caminho) { return unlink(caminho.c_str()) == 0 || errno == ENOENT; }

void PassoDoComando(std::string_view passo) {
  static const char* const alvo = std::getenv("ORVO_MONITOR_FALHAR_EM");
  if (alvo != nullptr && passo == alvo) raise(SIGKILL);
}

bool AbertoParaEscrita(const std::string& caminho) {
  Descritor f(open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (f.fd < 0) return false;
  // A read lease is refused while any process has the file open for writing.
  if (fcntl(f.fd, F_SETLEASE, F_RDLCK) == 0) {
    fcntl(f.fd, F_SETLEASE, F_UNLCK);
    return false;
  }
  return errno == EAGAIN || errno == EBUSY;
}

std::string PastaDe(std::string_view caminho) { return Partes(caminho).pasta; }

std::string NomeDe(std::string_view caminho) {
  Partes p(caminho);
  return p.nome + p.extensao;
}

std::string ExtensaoDe(std::string_view caminho) { return Partes(caminho).extensao; }

}  // namespace orvo::monitor
