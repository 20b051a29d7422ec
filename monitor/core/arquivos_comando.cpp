#include "monitor/core/arquivos_comando.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/rtl/exceptions.h"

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

bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void ApagarArquivoComando(const std::string& caminho) {
  if (caminho.empty()) return;
  if (unlink(caminho.c_str()) == 0 || errno == ENOENT) return;
  throw std::runtime_error("Erro ao apagar: " + caminho);
}

bool RenomearSemSubstituir(const std::string& de, const std::string& para) {
  if (renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace rename: a hard link fails on an existing name.
  if (link(de.c_str(), para.c_str()) != 0) return false;
  unlink(de.c_str());
  return true;
}

void AcrescentarAoArquivo(const std::string& caminho, std::string_view bytes, bool quebra_linha,
                          bool sincronizar) {
  if (caminho.empty()) return;
  Descritor f(open(caminho.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  auto falha = [&caminho](int erro) {
    return orvo::rtl::EFCreateError("Cannot create file \"" + caminho + "\". " + std::strerror(erro));
  };
  if (f.fd < 0) throw falha(errno);
  // Empty bytes only create the file when it is missing.
  std::string dados(bytes);
  if (!dados.empty() && quebra_linha) dados += "\r\n";
  size_t feito = 0;
  while (feito < dados.size()) {
    const ssize_t n = write(f.fd, dados.data() + feito, dados.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw falha(errno);
    }
    feito += static_cast<size_t>(n);
  }
  if (sincronizar && fsync(f.fd) != 0) throw falha(errno);
}

void SincronizarPastaDe(const std::string& caminho) {
  const std::string pasta = PastaDe(caminho);
  Descritor d(open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) fsync(d.fd);
}

std::string ProcurarIgnorandoCaixa(const std::string& pasta, std::string_view nome) {
  const std::string exato = pasta + std::string(nome);
  struct stat st {};
  if (lstat(exato.c_str(), &st) == 0) return exato;
  DIR* dir = opendir(pasta.empty() ? "." : pasta.c_str());
  if (!dir) return std::string();
  std::string achado;
  while (dirent* e = readdir(dir)) {
    if (IgualSemCaixa(e->d_name, nome)) {
      achado = pasta + e->d_name;
      break;
    }
  }
  closedir(dir);
  return achado;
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

std::string PastaDe(std::string_view caminho) {
  const size_t barra = caminho.rfind('/');
  return barra == std::string_view::npos ? std::string() : std::string(caminho.substr(0, barra + 1));
}

std::string NomeDe(std::string_view caminho) {
  const size_t barra = caminho.rfind('/');
  return std::string(barra == std::string_view::npos ? caminho : caminho.substr(barra + 1));
}

std::string ExtensaoDe(std::string_view caminho) {
  const std::string nome = NomeDe(caminho);
  const size_t ponto = nome.rfind('.');
  return ponto == std::string::npos ? std::string() : nome.substr(ponto);
}

}  // namespace orvo::monitor
