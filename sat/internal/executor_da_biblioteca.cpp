// sat/internal/executor_da_biblioteca.cpp
#include "sat/internal/executor_da_biblioteca.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "foundation/util_filesio.h"
#include "platform/net/wait_interrupt.h"
#include "sat/sat_class.h"

namespace orvo::sat {

namespace {

// One call handed to the library's thread.
struct ChamadaDaBiblioteca {
  std::string Exportacao;
  int32_t Sessao = 0;
  std::function<std::string()> Funcao;
  bool Concluida = false;   // returned, its result below
  bool Abandonada = false;  // its caller gave up on it
  std::string Resposta;
  std::exception_ptr Falha;
};

}  // namespace

// What a loaded library's thread and the executors of its users share. Locks: the registry's
// first, then this one's.
struct EstadoDaBiblioteca {
  void* Modulo = nullptr;  // the executor's own reference on the library
  int Aviso = -1;          // readable once a call returned
  std::mutex Mutex;
  std::condition_variable Sinal;
  int Usuarios = 0;
  bool Encerrar = false;   // no user left: the thread ends once idle
  bool Terminou = false;   // the thread gave the library back and ended
  std::shared_ptr<ChamadaDaBiblioteca> Pedida;   // not taken by the thread yet
  std::shared_ptr<ChamadaDaBiblioteca> EmCurso;  // inside the library now
  std::vector<ExecutorDaBiblioteca::ChamadaTardia> Tardias;

  ~EstadoDaBiblioteca() {
    if (Aviso >= 0) ::close(Aviso);
    if (Modulo) ::dlclose(Modulo);
  }
};

namespace {

// The libraries whose thread runs, by their module: a library loaded again while a call left in
// it has not returned finds that thread, so its calls are never made beside that call.
std::mutex& MutexDasBibliotecas() {
  static auto* m = new std::mutex;  // outlives the threads left in a library
  return *m;
}
std::map<void*, std::shared_ptr<EstadoDaBiblioteca>>& BibliotecasEmUso() {
  static auto* bibliotecas = new std::map<void*, std::shared_ptr<EstadoDaBiblioteca>>;
  return *bibliotecas;
}

std::string TextoDaFalha(const std::exception_ptr& AFalha) {
  try {
    std::rethrow_exception(AFalha);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "falha desconhecida";
  }
}

// Waits on `AAviso` until `APronta` holds (checked under `AMutex`), no longer than `ATempoLimiteMs`
// (negative: no limit) and than a stop. Giving up, `AAbandonar` runs under the same lock (a result
// that came just then still stands) and EOrvoSATSemResposta names `AOQue`, followed by `ANota`.
void AguardarBiblioteca(int AAviso, std::mutex& AMutex, const std::function<bool()>& APronta,
                        const std::function<void()>& AAbandonar, const std::string& AOQue, int ATempoLimiteMs,
                        const std::string& ANota) {
  using Relogio = std::chrono::steady_clock;
  const Relogio::time_point prazo = Relogio::now() + std::chrono::milliseconds(ATempoLimiteMs < 0 ? 0 : ATempoLimiteMs);
  const auto desistir = [&](const std::string& motivo, bool interrompida) {
    AAbandonar();
    throw EOrvoSATSemResposta(motivo + (ANota.empty() ? "" : ". " + ANota), interrompida);
  };
  for (;;) {
    int espera = -1;
    {
      std::lock_guard<std::mutex> trava(AMutex);
      if (APronta()) return;
      if (net::WaitsInterrupted())
        desistir("Espera pela biblioteca do SAT interrompida (" + AOQue + "): o monitor está sendo encerrado", true);
      if (ATempoLimiteMs >= 0) {
        const auto resta = std::chrono::ceil<std::chrono::milliseconds>(prazo - Relogio::now()).count();
        if (resta <= 0) {
          std::string oque = AOQue;
          if (!oque.empty() && oque[0] >= 'a' && oque[0] <= 'z') oque[0] = static_cast<char>(oque[0] - 'a' + 'A');
          desistir(oque + ": a biblioteca do SAT não respondeu em " + std::to_string(ATempoLimiteMs) + " ms", false);
        }
        espera = static_cast<int>(resta);
      }
    }
    std::vector<pollfd> fds = net::WaitInterruptPollFds();
    fds.insert(fds.begin(), pollfd{AAviso, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), espera) > 0 && (fds[0].revents & POLLIN)) {
      uint64_t lido = 0;
      [[maybe_unused]] const ssize_t n = ::read(AAviso, &lido, sizeof lido);
    }
  }
}

// The library's thread: takes each call, runs it, hands its result to its caller or, when the
// caller gave up, keeps it aside. Once no user is left and no call waits, it leaves the registry
// and ends, dropping its share of the state (which gives the library back when it is the last:
// after a call left inside it; an idle thread's library is given back by its last user).
void LinhaDaBiblioteca(std::shared_ptr<EstadoDaBiblioteca> e) {
  std::unique_lock<std::mutex> trava(e->Mutex);
  for (;;) {
    e->Sinal.wait(trava, [&] { return e->Pedida || e->Encerrar; });
    if (e->Pedida) {
      std::shared_ptr<ChamadaDaBiblioteca> c = std::move(e->Pedida);
      e->EmCurso = c;
      trava.unlock();
      std::string resposta;
      std::exception_ptr falha;
      try {
        resposta = c->Funcao();
      } catch (...) {
        falha = std::current_exception();
      }
      c->Funcao = nullptr;
      trava.lock();
      e->EmCurso.reset();
      if (c->Abandonada) {
        e->Tardias.push_back({c->Exportacao, c->Sessao, std::move(resposta), falha ? TextoDaFalha(falha) : ""});
      } else {
        c->Resposta = std::move(resposta);
        c->Falha = falha;
        c->Concluida = true;
      }
      const uint64_t um = 1;
      [[maybe_unused]] const ssize_t n = ::write(e->Aviso, &um, sizeof um);
      e->Sinal.notify_all();
      continue;
    }
    // No call waits and no user is left: end, unless a user came back meanwhile (decided under
    // the registry's lock, through which users come).
    trava.unlock();
    {
      std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
      trava.lock();
      if (!e->Encerrar || e->Pedida || e->Usuarios > 0) continue;
      auto& bibliotecas = BibliotecasEmUso();
      if (auto it = bibliotecas.find(e->Modulo); it != bibliotecas.end() && it->second == e) bibliotecas.erase(it);
      e->Terminou = true;
      e->Sinal.notify_all();
    }
    return;
  }
}

}  // namespace

ExecutorDaBiblioteca::ExecutorDaBiblioteca(void* AExportacao) {
  Dl_info info{};
  if (::dladdr(AExportacao, &info) == 0 || info.dli_fname == nullptr)
    throw EOrvoSATErro("Biblioteca do SAT não identificada");
  // A reference of the executor's own, so the library stays mapped while a call is inside it.
  void* modulo = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (modulo == nullptr) throw EOrvoSATErro(std::string("Biblioteca do SAT não carregada: ") + info.dli_fname);

  std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
  auto& bibliotecas = BibliotecasEmUso();
  if (auto it = bibliotecas.find(modulo); it != bibliotecas.end()) {
    ::dlclose(modulo);  // the running thread holds one already
    FEstado = it->second;
    std::lock_guard<std::mutex> trava(FEstado->Mutex);
    ++FEstado->Usuarios;
    FEstado->Encerrar = false;
    return;
  }
  auto estado = std::make_shared<EstadoDaBiblioteca>();
  estado->Modulo = modulo;
  estado->Aviso = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (estado->Aviso < 0) throw EOrvoSATErro("Biblioteca do SAT: sem descritor para a espera");
  estado->Usuarios = 1;
  try {
    std::thread(LinhaDaBiblioteca, estado).detach();
  } catch (const std::system_error& erro) {
    throw EOrvoSATErro(std::string("Biblioteca do SAT: linha de execução não iniciada: ") + erro.what());
  }
  bibliotecas.emplace(modulo, estado);
  FEstado = std::move(estado);
}

ExecutorDaBiblioteca::~ExecutorDaBiblioteca() {
  std::unique_lock<std::mutex> registro(MutexDasBibliotecas());
  std::unique_lock<std::mutex> trava(FEstado->Mutex);
  if (--FEstado->Usuarios > 0) return;
  FEstado->Encerrar = true;
  FEstado->Sinal.notify_all();
  // A call still inside the library: the thread ends by itself once it returns.
  if (FEstado->EmCurso || FEstado->Pedida) return;
  // Idle: nobody finds it any more, and the library is given back before this returns.
  auto& bibliotecas = BibliotecasEmUso();
  if (auto it = bibliotecas.find(FEstado->Modulo); it != bibliotecas.end() && it->second == FEstado)
    bibliotecas.erase(it);
  registro.unlock();
  FEstado->Sinal.wait(trava, [&] { return FEstado->Terminou; });
  // The thread is done with the library: its reference goes now, not whenever the thread's last
  // instructions let go of the state.
  ::dlclose(std::exchange(FEstado->Modulo, nullptr));
}

std::string ExecutorDaBiblioteca::Chamar(const std::string& AExportacao, int32_t ASessao,
                                          std::function<std::string()> AChamada, int ATempoLimiteMs,
                                          const std::string& ANota) {
  const std::string chamada = AExportacao + " da sessão " + std::to_string(ASessao);
  if (net::WaitsInterrupted())
    throw EOrvoSATSemResposta(
        "Chamada " + chamada + " à biblioteca do SAT não feita: o monitor está sendo encerrado", true);
  auto c = std::make_shared<ChamadaDaBiblioteca>();
  c->Exportacao = AExportacao;
  c->Sessao = ASessao;
  c->Funcao = std::move(AChamada);
  {
    std::lock_guard<std::mutex> trava(FEstado->Mutex);
    // Never queued behind a call that does not return: the device is busy with it.
    if (const auto& anterior = FEstado->EmCurso ? FEstado->EmCurso : FEstado->Pedida)
      throw EOrvoSATErro("SAT ocupado: a chamada " + anterior->Exportacao + " da sessão " +
                         std::to_string(anterior->Sessao) + " à biblioteca do SAT ainda não voltou");
    FEstado->Pedida = c;
    FEstado->Sinal.notify_all();
  }
  AguardarBiblioteca(
      FEstado->Aviso, FEstado->Mutex, [&] { return c->Concluida; },
      [&] {
        c->Abandonada = true;
        // Not taken by the thread yet: it never reaches the library.
        if (FEstado->Pedida == c) FEstado->Pedida.reset();
      },
      chamada, ATempoLimiteMs, ANota);
  std::lock_guard<std::mutex> trava(FEstado->Mutex);
  if (c->Falha) std::rethrow_exception(c->Falha);
  return std::move(c->Resposta);
}

namespace {

// A load of a library on a thread of its own; locks: the registry's first, then this one's.
struct CargaDaBiblioteca {
  std::string Biblioteca;
  std::vector<std::string> Exportacoes;
  std::size_t Obrigatorias = 0;
  std::mutex Mutex;
  int Aviso = -1;            // readable once the load returned
  bool Concluida = false;    // returned, its result below
  bool Abandonada = false;   // its caller gave up on it
  bool Devolvida = false;    // returned after that, what it loaded given back
  std::vector<ExportacaoCarregada> Resultado;
  ~CargaDaBiblioteca() {
    if (Aviso >= 0) ::close(Aviso);
  }
};

// The load given up on that has not returned (under the registry's lock).
std::shared_ptr<CargaDaBiblioteca>& CargaPresa() {
  static auto* carga = new std::shared_ptr<CargaDaBiblioteca>;
  return *carga;
}

std::string TextoDaCarga(const std::string& ABiblioteca) { return "carga da biblioteca do SAT " + ABiblioteca; }

void LinhaDaCarga(std::shared_ptr<CargaDaBiblioteca> c) {
  std::vector<ExportacaoCarregada> resultado;
  for (std::size_t i = 0; i < c->Exportacoes.size(); ++i) {
    ExportacaoCarregada e;
    e.Carregada = foundation::CarregarFuncaoDeDllComModulo(c->Biblioteca, c->Exportacoes[i], e.Endereco, e.Modulo, &e.Motivo);
    resultado.push_back(std::move(e));
    if (!resultado.back().Carregada && i < c->Obrigatorias) break;
  }
  {
    std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
    std::lock_guard<std::mutex> trava(c->Mutex);
    if (!c->Abandonada) {
      c->Resultado = std::move(resultado);
      c->Concluida = true;
      const uint64_t um = 1;
      [[maybe_unused]] const ssize_t n = ::write(c->Aviso, &um, sizeof um);
      return;
    }
    c->Devolvida = true;
  }
  // Nobody took it: what it loaded goes back, and the next load starts afresh; the device is
  // free once the library's own end code ran.
  for (const ExportacaoCarregada& e : resultado)
    if (e.Modulo) ::dlclose(e.Modulo);
  std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
  if (CargaPresa() == c) CargaPresa().reset();
}

}  // namespace

void RecusarSeCargaPresa() {
  std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
  if (const auto& presa = CargaPresa())
    throw EOrvoSATErro("SAT ocupado: a " + TextoDaCarga(presa->Biblioteca) + " ainda não voltou");
}

std::vector<ExportacaoCarregada> CarregarExportacoes(const std::string& ABiblioteca,
                                                     const std::vector<std::string>& AExportacoes,
                                                     std::size_t AObrigatorias, int ATempoLimiteMs) {
  const std::string carga = TextoDaCarga(ABiblioteca);
  RecusarSeCargaPresa();
  if (net::WaitsInterrupted())
    throw EOrvoSATSemResposta("Carga da biblioteca do SAT " + ABiblioteca + " não feita: o monitor está sendo encerrado",
                              true);
  auto c = std::make_shared<CargaDaBiblioteca>();
  c->Biblioteca = ABiblioteca;
  c->Exportacoes = AExportacoes;
  c->Obrigatorias = AObrigatorias;
  c->Aviso = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (c->Aviso < 0) throw EOrvoSATErro("Biblioteca do SAT: sem descritor para a espera");
  try {
    std::thread(LinhaDaCarga, c).detach();
  } catch (const std::system_error& erro) {
    throw EOrvoSATErro(std::string("Biblioteca do SAT: linha de execução não iniciada: ") + erro.what());
  }
  try {
    AguardarBiblioteca(
        c->Aviso, c->Mutex, [&] { return c->Concluida; }, [&] { c->Abandonada = true; }, carga, ATempoLimiteMs, "");
  } catch (const EOrvoSATSemResposta&) {
    // Given up on: the device stays busy with it until it returns, unless it did just now.
    std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
    std::lock_guard<std::mutex> trava(c->Mutex);
    if (!c->Devolvida) CargaPresa() = c;
    throw;
  }
  std::lock_guard<std::mutex> trava(c->Mutex);
  return std::move(c->Resultado);
}

bool BibliotecaPresa() {
  std::lock_guard<std::mutex> registro(MutexDasBibliotecas());
  if (CargaPresa()) return true;
  for (const auto& [modulo, estado] : BibliotecasEmUso()) {
    std::lock_guard<std::mutex> trava(estado->Mutex);
    if (estado->EmCurso || estado->Pedida) return true;
  }
  return false;
}

std::vector<ExecutorDaBiblioteca::ChamadaTardia> ExecutorDaBiblioteca::TomarTardias() {
  std::lock_guard<std::mutex> trava(FEstado->Mutex);
  return std::exchange(FEstado->Tardias, {});
}

}  // namespace orvo::sat
