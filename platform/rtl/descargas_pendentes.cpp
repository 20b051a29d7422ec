#include "platform/rtl/descargas_pendentes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvo::rtl {

namespace {

thread_local TDescargasPendentes* descargas_ativas = nullptr;

// fsync of a folder by its name; false with errno set on failure.
bool SincronizarPastaPorNome(const std::string& pasta) {
  const int fd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int erro = errno;
  ::close(fd);
  errno = erro;
  return ok;
}

}  // namespace

TDescargasPendentes::TDescargasPendentes() : FAnterior(descargas_ativas) { descargas_ativas = this; }

TDescargasPendentes::~TDescargasPendentes() {
  Descarregar();
  descargas_ativas = FAnterior;
}

bool TDescargasPendentes::AdiarArquivo(int fd, const std::string& caminho) {
  // Each file waits on a descriptor of its own: a command that writes many files keeps only so
  // many open, the others are flushed at once, so the command never runs out of descriptors.
  constexpr size_t kArquivosAdiados = 64;
  const bool conhecido =
      std::any_of(FArquivos.begin(), FArquivos.end(), [&](const TArquivo& a) { return a.caminho == caminho; });
  if (!conhecido && FArquivos.size() >= kArquivosAdiados) {
    errno = 0;
    return false;
  }
  // A file written twice in the unit keeps its first place; the newer descriptor is the one
  // that counts when the name now points at another file.
  const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copia < 0) return false;
  for (TArquivo& a : FArquivos)
    if (a.caminho == caminho) {
      ::close(a.fd);
      a.fd = copia;
      return true;
    }
  FArquivos.push_back({copia, caminho});
  return true;
}

void TDescargasPendentes::AdiarPasta(const std::string& pasta) {
  const std::string nome = pasta.empty() ? "." : pasta;
  if (std::find(FPastas.begin(), FPastas.end(), nome) == FPastas.end()) FPastas.push_back(nome);
}

bool TDescargasPendentes::Pendente(const std::string& caminho) const {
  return std::any_of(FArquivos.begin(), FArquivos.end(), [&](const TArquivo& a) { return a.caminho == caminho; });
}

std::string TDescargasPendentes::Descarregar() {
  std::string falha;
  auto falhou = [&falha](const std::string& caminho) {
    if (falha.empty()) falha = "Erro ao gravar: " + caminho + " (" + std::strerror(errno) + ")";
  };
  // The files' contents first, then the names that point at them.
  const std::vector<TArquivo> arquivos = std::move(FArquivos);
  const std::vector<std::string> pastas = std::move(FPastas);
  FArquivos.clear();
  FPastas.clear();
  for (const TArquivo& a : arquivos) {
    if (::fsync(a.fd) != 0) falhou(a.caminho);
    ::close(a.fd);
  }
  for (const std::string& pasta : pastas)
    if (!SincronizarPastaPorNome(pasta)) falhou(pasta);
  return falha;
}

TDescargasPendentes* DescargasAtivas() { return descargas_ativas; }

std::string DescarregarPendentes() { return descargas_ativas != nullptr ? descargas_ativas->Descarregar() : std::string(); }

bool SincronizarPasta(const std::string& pasta) {
  if (TDescargasPendentes* descargas = DescargasAtivas()) {
    descargas->AdiarPasta(pasta);
    return true;
  }
  return SincronizarPastaPorNome(pasta);
}

}  // namespace orvo::rtl
