#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/erros_do_sistema.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace orvo::rtl {

namespace {

thread_local TDescargasPendentes* descargas_ativas = nullptr;

// fsync of a folder by its name; 0 or the errno of the failure.
int SincronizarPastaPorNome(const std::string& pasta) {
  const int fd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return errno;
  const int erro = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return erro;
}

// `tarefa(i)` for every i below `n`, several at a time: a flush mostly waits for the disk,
// and flushes waiting together are served together. The calling thread takes its share.
void TodosAoMesmoTempo(size_t n, const std::function<void(size_t)>& tarefa) {
  constexpr size_t kAuxiliares = 7;
  std::atomic<size_t> proximo{0};
  const auto trabalhar = [&] {
    for (size_t i; (i = proximo.fetch_add(1)) < n;) tarefa(i);
  };
  std::vector<std::thread> auxiliares;
  for (size_t a = 0; a + 1 < n && a < kAuxiliares; ++a) {
    try {
      auxiliares.emplace_back(trabalhar);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the calling thread does the rest
    }
  }
  trabalhar();
  for (std::thread& t : auxiliares) t.join();
}

std::string PastaDoArquivo(const std::string& caminho) {
  const std::string pasta = std::filesystem::path(caminho).parent_path().string();
  return pasta.empty() ? "." : pasta;
}

}  // namespace

TDescargasPendentes::TDescargasPendentes() : FAnterior(descargas_ativas) { descargas_ativas = this; }

TDescargasPendentes::~TDescargasPendentes() {
  Descarregar();
  descargas_ativas = FAnterior;
}

bool TDescargasPendentes::Adiar(int fd, const std::string& caminho, const std::string& temporario) {
  // Each file waits on a descriptor of its own: a command that writes many files keeps only so
  // many open, the others are flushed at once, so the command never runs out of descriptors.
  constexpr size_t kArquivosAdiados = 64;
  const bool substituicao = !temporario.empty();
  const auto esperando = std::find_if(FArquivos.begin(), FArquivos.end(), [&](const TArquivo& a) {
    return a.caminho == caminho && a.temporario.empty() != substituicao;
  });
  if (esperando == FArquivos.end() && FArquivos.size() >= kArquivosAdiados) {
    errno = 0;
    return false;
  }
  const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copia < 0) return false;
  if (esperando == FArquivos.end()) {
    FArquivos.push_back({copia, caminho, temporario});
    return true;
  }
  // A file written twice in the unit keeps its first place; the newer descriptor is the one
  // that counts when the name now points at another file, and a newer replacement's content
  // is the one that goes into place (the older one's temporary file goes).
  ::close(esperando->fd);
  if (substituicao) ::unlink(esperando->temporario.c_str());
  esperando->fd = copia;
  esperando->temporario = temporario;
  return true;
}

bool TDescargasPendentes::AdiarArquivo(int fd, const std::string& caminho) { return Adiar(fd, caminho, {}); }

bool TDescargasPendentes::AdiarSubstituicao(int fd, const std::string& temporario, const std::string& destino) {
  return Adiar(fd, destino, temporario);
}

void TDescargasPendentes::DescartarSubstituicao(const std::string& destino) {
  std::erase_if(FArquivos, [&](const TArquivo& a) {
    if (a.caminho != destino || a.temporario.empty()) return false;
    ::close(a.fd);
    ::unlink(a.temporario.c_str());
    return true;
  });
}

void TDescargasPendentes::AdiarPasta(const std::string& pasta) {
  const std::string nome = pasta.empty() ? "." : pasta;
  if (std::find(FPastas.begin(), FPastas.end(), nome) == FPastas.end()) FPastas.push_back(nome);
}

bool TDescargasPendentes::Pendente(const std::string& caminho) const {
  return std::any_of(FArquivos.begin(), FArquivos.end(),
                     [&](const TArquivo& a) { return a.caminho == caminho && a.temporario.empty(); });
}

std::string TDescargasPendentes::Descarregar(bool substituicoes) {
  std::vector<TArquivo> arquivos;
  if (substituicoes) {
    arquivos = std::move(FArquivos);
    FArquivos.clear();
  } else {
    // The replacements wait on, in their order.
    std::vector<TArquivo> esperando;
    for (TArquivo& a : FArquivos) (a.temporario.empty() ? arquivos : esperando).push_back(std::move(a));
    FArquivos = std::move(esperando);
  }
  std::vector<std::string> pastas = std::move(FPastas);
  FPastas.clear();
  // The folders that receive a replacement are flushed after its rename; every other file and
  // folder at once.
  std::vector<std::string> pastas_depois;
  for (const TArquivo& a : arquivos) {
    if (a.temporario.empty()) continue;
    const std::string pasta = PastaDoArquivo(a.caminho);
    if (std::find(pastas_depois.begin(), pastas_depois.end(), pasta) == pastas_depois.end())
      pastas_depois.push_back(pasta);
  }
  std::erase_if(pastas, [&](const std::string& p) {
    return std::find(pastas_depois.begin(), pastas_depois.end(), p) != pastas_depois.end();
  });
  std::vector<int> erros(arquivos.size() + pastas.size(), 0);
  TodosAoMesmoTempo(erros.size(), [&](size_t i) {
    if (i < arquivos.size())
      erros[i] = ::fsync(arquivos[i].fd) == 0 ? 0 : errno;
    else
      erros[i] = SincronizarPastaPorNome(pastas[i - arquivos.size()]);
  });
  std::string falha;
  auto falhou = [&falha](const std::string& caminho, int erro) {
    if (falha.empty()) falha = "Erro ao gravar: " + caminho + " (" + orvo::rtl::DescricaoErroDoSistema(erro) + ")";
  };
  std::vector<std::string> renomeadas;
  for (size_t i = 0; i < arquivos.size(); ++i) {
    const TArquivo& a = arquivos[i];
    ::close(a.fd);
    if (a.temporario.empty()) {
      if (erros[i] != 0) falhou(a.caminho, erros[i]);
      continue;
    }
    // A replacement whose content did not reach the disk never takes the old one's place.
    if (erros[i] == 0 && ::rename(a.temporario.c_str(), a.caminho.c_str()) != 0) erros[i] = errno;
    if (erros[i] != 0) {
      ::unlink(a.temporario.c_str());
      falhou(a.caminho, erros[i]);
      continue;
    }
    const std::string pasta = PastaDoArquivo(a.caminho);
    if (std::find(renomeadas.begin(), renomeadas.end(), pasta) == renomeadas.end()) renomeadas.push_back(pasta);
  }
  for (size_t i = 0; i < pastas.size(); ++i)
    if (erros[arquivos.size() + i] != 0) falhou(pastas[i], erros[arquivos.size() + i]);
  std::vector<int> erros_depois(renomeadas.size(), 0);
  TodosAoMesmoTempo(renomeadas.size(), [&](size_t i) { erros_depois[i] = SincronizarPastaPorNome(renomeadas[i]); });
  for (size_t i = 0; i < renomeadas.size(); ++i)
    if (erros_depois[i] != 0) falhou(renomeadas[i], erros_depois[i]);
  return falha;
}

TSubstituicoesNoFim::TSubstituicoesNoFim() : FDescargas(descargas_ativas) {
  if (FDescargas != nullptr) ++FDescargas->FSubstituicoesNoFim;
}

TSubstituicoesNoFim::~TSubstituicoesNoFim() {
  if (FDescargas != nullptr) --FDescargas->FSubstituicoesNoFim;
}

TDescargasPendentes* DescargasAtivas() { return descargas_ativas; }

std::string DescarregarPendentes(bool substituicoes) {
  return descargas_ativas != nullptr ? descargas_ativas->Descarregar(substituicoes) : std::string();
}

bool SincronizarPasta(const std::string& pasta) {
  if (TDescargasPendentes* descargas = DescargasAtivas()) {
    descargas->AdiarPasta(pasta);
    return true;
  }
  const int erro = SincronizarPastaPorNome(pasta);
  errno = erro;
  return erro == 0;
}

}  // namespace orvo::rtl
