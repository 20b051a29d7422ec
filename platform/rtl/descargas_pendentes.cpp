#include "platform/rtl/descargas_pendentes.h"
#include "platform/rtl/erros_do_sistema.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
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

// Threads that flush for the collectors, made on first need and kept: a thread made for each
// flush would have to be waited for until it ran and ended, and on a busy machine a new thread
// may wait milliseconds for a processor after its flush was already done by another.
class TDescarregadores {
 public:
  static TDescarregadores& Instancia() {
    // Never destroyed: its threads wait for work until the process ends.
    static TDescarregadores* instancia = new TDescarregadores;
    return *instancia;
  }

  struct TLote;

  // `tarefa(i)` for every i below `n`, started on the kept threads (at most `auxiliares` of
  // them), several at a time: a flush mostly waits for the disk, and flushes waiting together
  // are served together. Null when there is nothing to do. The caller goes on, and calls
  // Esperar before anything `tarefa` uses goes.
  std::shared_ptr<TLote> Iniciar(size_t n, std::function<void(size_t)> tarefa, size_t auxiliares) {
    if (n == 0) return nullptr;
    auto lote = std::make_shared<TLote>(std::move(tarefa), n);
    auxiliares = std::min(auxiliares, kAuxiliares);
    if (auxiliares > 0) {
      {
        std::lock_guard<std::mutex> trava(FMutex);
        while (FAuxiliares < auxiliares && Novo()) {
        }
        FFila.push_back(lote);
      }
      for (size_t i = 0; i < auxiliares; ++i) FTemTrabalho.notify_one();
    }
    return lote;
  }

  // The calling thread takes the tasks of the batch still left and returns once every task is
  // done, not waiting for a thread that found none left.
  void Esperar(const std::shared_ptr<TLote>& lote) {
    if (lote == nullptr) return;
    lote->Trabalhar();
    {
      std::lock_guard<std::mutex> trava(FMutex);
      std::erase(FFila, lote);
    }
    std::unique_lock<std::mutex> trava(lote->mutex);
    lote->terminado.wait(trava, [&] { return lote->feitas == lote->n; });
  }

  // `tarefa` run on a kept thread, nobody waiting for it; on the calling thread when no thread
  // is to be had.
  void Soltar(std::function<void()> tarefa) {
    {
      std::lock_guard<std::mutex> trava(FMutex);
      if (FAuxiliares > 0 || Novo()) {
        auto lote = std::make_shared<TLote>([t = std::move(tarefa)](size_t) { t(); }, 1);
        FFila.push_back(std::move(lote));
        tarefa = nullptr;
      }
    }
    if (tarefa) {
      tarefa();
      return;
    }
    FTemTrabalho.notify_one();
  }

  // Iniciar and Esperar at once, the calling thread taking its share.
  void TodosAoMesmoTempo(size_t n, std::function<void(size_t)> tarefa) {
    Esperar(Iniciar(n, std::move(tarefa), n == 0 ? 0 : n - 1));
  }

  struct TLote {
    TLote(std::function<void(size_t)> t, size_t total) : tarefa(std::move(t)), n(total) {}
    // Takes tasks until none is left; the one that ends the last tells the caller.
    void Trabalhar() {
      for (size_t i; (i = proximo.fetch_add(1)) < n;) {
        tarefa(i);
        std::lock_guard<std::mutex> trava(mutex);
        if (++feitas == n) terminado.notify_all();
      }
    }
    const std::function<void(size_t)> tarefa;  // what it refers to lives until Esperar returns
    const size_t n;
    std::atomic<size_t> proximo{0};
    size_t feitas = 0;  // under `mutex`
    std::mutex mutex;
    std::condition_variable terminado;
  };

 private:
  static constexpr size_t kAuxiliares = 7;

  // One more thread, false when none is to be had (the others and the caller do the work).
  bool Novo() {
    try {
      std::thread([this] { Auxiliar(); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    ++FAuxiliares;
    return true;
  }

  void Auxiliar() {
    pthread_setname_np(pthread_self(), "descargas");
    for (;;) {
      std::shared_ptr<TLote> lote;
      {
        std::unique_lock<std::mutex> trava(FMutex);
        FTemTrabalho.wait(trava, [&] { return !FFila.empty(); });
        lote = FFila.front();
      }
      lote->Trabalhar();
      // No task of the batch is left to take: the next thread to wake waits for another.
      std::lock_guard<std::mutex> trava(FMutex);
      std::erase(FFila, lote);
    }
  }

  std::mutex FMutex;
  std::condition_variable FTemTrabalho;
  std::deque<std::shared_ptr<TLote>> FFila;  // batches whose tasks may still wait for a thread
  size_t FAuxiliares = 0;
};

// The old contents a unit of work replaced are held open until they are let go; a unit holds
// fewer than this many at once before it hands them over to be let go.
constexpr size_t kSubstituidosRetidos = 8;
// At most this many old contents wait, across the process, for the kept thread to let them go:
// past that a unit closes its own at once, so what the units hold never depends on the thread's
// pace (on a busy machine it may not run for a long while).
constexpr size_t kSubstituidosASoltar = 16;
std::atomic<size_t> substituidos_a_soltar{0};

// Who lets the old contents go: the kept thread, unless a test holds it still.
std::mutex soltura_mutex;
std::function<void(std::function<void()>)> soltura;

std::string PastaDoArquivo(const std::string& caminho) {
  const std::string pasta = std::filesystem::path(caminho).parent_path().string();
  return pasta.empty() ? "." : pasta;
}

// A folder's name in one form, whether it was given with a final "/" or not.
std::string MesmaForma(const std::string& pasta) {
  std::string forma = std::filesystem::path(pasta.empty() ? "." : pasta).lexically_normal().string();
  while (forma.size() > 1 && forma.back() == '/') forma.pop_back();
  return forma;
}

}  // namespace

TDescargasPendentes::TDescargasPendentes() : FAnterior(descargas_ativas) { descargas_ativas = this; }

TDescargasPendentes::~TDescargasPendentes() {
  Descarregar();
  SoltarSubstituidos();
  descargas_ativas = FAnterior;
}

void TDescargasPendentes::SoltarSubstituidos() {
  if (FSubstituidos.empty()) return;
  std::vector<int> fds = std::move(FSubstituidos);
  FSubstituidos.clear();
  const size_t n = fds.size();
  size_t esperando = substituidos_a_soltar.load();
  do {
    if (esperando + n > kSubstituidosASoltar) {
      // The kept thread is behind: let go here, now.
      for (int fd : fds) ::close(fd);
      return;
    }
  } while (!substituidos_a_soltar.compare_exchange_weak(esperando, esperando + n));
  std::function<void()> tarefa = [fds = std::move(fds)] {
    for (int fd : fds) ::close(fd);
    substituidos_a_soltar -= fds.size();
  };
  std::function<void(std::function<void()>)> quem;
  {
    std::lock_guard<std::mutex> trava(soltura_mutex);
    quem = soltura;
  }
  if (quem)
    quem(std::move(tarefa));
  else
    TDescarregadores::Instancia().Soltar(std::move(tarefa));
}

void SoltarSubstituidosCom(std::function<void(std::function<void()>)> executor) {
  std::lock_guard<std::mutex> trava(soltura_mutex);
  soltura = std::move(executor);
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
  // The disk starts writing the content now, while the unit goes on; the flush later waits
  // for what is left.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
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

void TDescargasPendentes::PastaDescarregadaDepois(const std::string& pasta) { FPastaDepois = MesmaForma(pasta); }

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
  // The folder the caller flushes after its own rename there.
  const std::string depois = std::move(FPastaDepois);
  FPastaDepois.clear();
  const auto flush_do_chamador = [&depois](const std::string& pasta) { return !depois.empty() && MesmaForma(pasta) == depois; };
  std::erase_if(pastas, flush_do_chamador);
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
  // The new contents of the replacements must be on disk before their renames, and the folders
  // after them; every other file and folder only before this returns: they are flushed
  // meanwhile, started first.
  std::vector<int> erros(arquivos.size() + pastas.size(), 0);
  const auto descarregar = [&](size_t i) {
    if (i < arquivos.size())
      erros[i] = ::fsync(arquivos[i].fd) == 0 ? 0 : errno;
    else
      erros[i] = SincronizarPastaPorNome(pastas[i - arquivos.size()]);
  };
  std::vector<size_t> novos_conteudos, demais;
  for (size_t i = 0; i < erros.size(); ++i)
    (i < arquivos.size() && !arquivos[i].temporario.empty() ? novos_conteudos : demais).push_back(i);
  TDescarregadores& descarregadores = TDescarregadores::Instancia();
  std::vector<std::string> renomeadas;
  std::vector<int> erros_depois;
  {
    // Waited for also when what follows throws: the tasks use this function's variables.
    struct TEspera {
      TDescarregadores& descarregadores;
      std::shared_ptr<TDescarregadores::TLote> lote;
      ~TEspera() { descarregadores.Esperar(lote); }
    } enquanto{descarregadores,
                descarregadores.Iniciar(demais.size(), [&](size_t k) { descarregar(demais[k]); },
                                        demais.size() - (novos_conteudos.empty() && !demais.empty() ? 1 : 0))};
    descarregadores.TodosAoMesmoTempo(novos_conteudos.size(), [&](size_t k) { descarregar(novos_conteudos[k]); });
    for (size_t i : novos_conteudos) {
      const TArquivo& a = arquivos[i];
      // The old content stays open through the rename: the rename then only swaps the names,
      // and the old content's space is given back when it is let go, after the unit of work.
      const int antigo = erros[i] == 0 ? ::open(a.caminho.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
      // A replacement whose content did not reach the disk never takes the old one's place.
      if (erros[i] == 0 && ::rename(a.temporario.c_str(), a.caminho.c_str()) != 0) erros[i] = errno;
      if (antigo >= 0) {
        if (erros[i] == 0)
          FSubstituidos.push_back(antigo);
        else
          ::close(antigo);
      }
      // A unit of work that replaces many files holds only so many old contents at a time.
      if (FSubstituidos.size() >= kSubstituidosRetidos) SoltarSubstituidos();
      if (erros[i] != 0) {
        ::unlink(a.temporario.c_str());
        continue;
      }
      const std::string pasta = PastaDoArquivo(a.caminho);
      if (!flush_do_chamador(pasta) && std::find(renomeadas.begin(), renomeadas.end(), pasta) == renomeadas.end())
        renomeadas.push_back(pasta);
    }
    erros_depois.assign(renomeadas.size(), 0);
    descarregadores.TodosAoMesmoTempo(renomeadas.size(),
                                      [&](size_t i) { erros_depois[i] = SincronizarPastaPorNome(renomeadas[i]); });
  }
  std::string falha;
  auto falhou = [&falha](const std::string& caminho, int erro) {
    if (falha.empty()) falha = "Erro ao gravar: " + caminho + " (" + orvo::rtl::DescricaoErroDoSistema(erro) + ")";
  };
  for (size_t i = 0; i < arquivos.size(); ++i) {
    ::close(arquivos[i].fd);
    if (erros[i] != 0) falhou(arquivos[i].caminho, erros[i]);
  }
  for (size_t i = 0; i < pastas.size(); ++i)
    if (erros[arquivos.size() + i] != 0) falhou(pastas[i], erros[arquivos.size() + i]);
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
