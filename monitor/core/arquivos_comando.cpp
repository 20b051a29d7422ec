#include "monitor/core/arquivos_comando.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/util_filesio.h"
#include "platform/rtl/string_list.h"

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

std::string PrimeiroArquivoDaMascara(std::string_view mascara) {
  orvo::rtl::TStringList achados;
  orvo::foundation::ListarArquivosDaMascara(mascara, achados, true);
  for (const std::string& caminho : achados) {
    struct stat st {};
    if (stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return caminho;
  }
  return std::string();
}

bool AbertoParaEscrita(const std::string& caminho) {
  Descritor f(open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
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
