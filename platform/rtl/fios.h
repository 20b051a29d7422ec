// platform/rtl/fios.h — a large job's items shared out to a few threads: the threads, each on a
// stack of its own given back when it ends, and the items handed out a block at a time.
#pragma once
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <thread>
#include <vector>

#include "platform/rtl/process_memory.h"

namespace orvo::rtl {

// The processors the program runs on, counted once for the process (the system reads a file for
// the count, which a command of small jobs would otherwise read again for each of them).
inline size_t Processadores() {
  static const size_t processadores = std::max<size_t>(std::thread::hardware_concurrency(), 1);
  return processadores;
}

// The threads for `itens` items: one for a few hundred (a thread costs more than such a job's
// items), up to eight for a large one, never more than the processors.
inline size_t FiosParaItens(size_t itens) {
  constexpr size_t kItensPorFio = 256, kMaximoDeFios = 8;
  if (itens < 2 * kItensPorFio) return 1;
  return std::clamp<size_t>(itens / kItensPorFio, 1, std::min(Processadores(), kMaximoDeFios));
}

// Up to `quantos` threads running `trabalhar()` beside the calling thread, joined when this ends;
// a thread the system refuses is not started (its share is left to the others). Each runs on a
// stack of its own, given back when it ends (the C library would keep the stacks of ended threads,
// and their pages, for later ones).
template <class Trabalhar>
class TFios {
 public:
  TFios(size_t quantos, Trabalhar& trabalhar) noexcept {
    try {
      FFios.reserve(quantos);
    } catch (const std::bad_alloc&) {
      return;
    }
    const size_t guarda = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    for (size_t f = 0; f < quantos; ++f) {
      void* pilha = ::mmap(nullptr, kPilha, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
      if (pilha == MAP_FAILED) break;
      pthread_attr_t atributos;
      pthread_t id{};
      bool iniciado = false;
      if (::mprotect(pilha, guarda, PROT_NONE) == 0 && ::pthread_attr_init(&atributos) == 0) {
        iniciado = ::pthread_attr_setstack(&atributos, pilha, kPilha) == 0 &&
                   ::pthread_create(&id, &atributos,
                                    [](void* t) -> void* {
                                      // (the objects of a large job come from this thread's arena)
                                      OpenThisThreadsArena(kArenaAberta);
                                      (*static_cast<Trabalhar*>(t))();
                                      return nullptr;
                                    },
                                    static_cast<void*>(&trabalhar)) == 0;
        ::pthread_attr_destroy(&atributos);
      }
      if (!iniciado) {
        ::munmap(pilha, kPilha);
        break;
      }
      FFios.push_back(TFio{pilha, id});  // (room reserved above: raises nothing)
    }
  }
  ~TFios() {
    for (const TFio& fio : FFios) {
      ::pthread_join(fio.id, nullptr);
      ::munmap(fio.pilha, kPilha);
    }
  }
  TFios(const TFios&) = delete;
  TFios& operator=(const TFios&) = delete;

 private:
  static constexpr size_t kPilha = size_t{1} << 20, kArenaAberta = size_t{8} << 20;
  struct TFio {
    void* pilha;
    pthread_t id;
  };
  std::vector<TFio> FFios;
};

// The indexes below a total, handed out a block at a time to the threads that share them.
class TBlocos {
 public:
  explicit TBlocos(size_t total) : FTotal(total) {}
  // `trabalho(i)` for each index of the next block; false when none is left.
  template <class Trabalho>
  bool Fazer(const Trabalho& trabalho) noexcept {
    const size_t inicio = FProximo.fetch_add(kBloco, std::memory_order_relaxed);
    if (inicio >= FTotal) return false;
    for (size_t i = inicio, fim = std::min(FTotal, inicio + kBloco); i < fim; ++i) trabalho(i);
    return true;
  }

 private:
  static constexpr size_t kBloco = 32;
  const size_t FTotal;
  std::atomic<size_t> FProximo{0};
};

// `trabalho(i)` for every `i` below `total`, on `fios` threads (the calling one among them), each
// taking the next block of indexes as it gets free; `ao_acabar()` by each other thread when it has
// no more. Neither raises.
template <class Trabalho, class AoAcabar>
void EmParalelo(size_t total, size_t fios, const Trabalho& trabalho, const AoAcabar& ao_acabar) {
  TBlocos blocos(total);
  auto trabalhar = [&]() noexcept {
    while (blocos.Fazer(trabalho)) {
    }
  };
  auto outro = [&]() noexcept {
    trabalhar();
    ao_acabar();
  };
  {
    const TFios<decltype(outro)> outros(fios - 1, outro);
    trabalhar();
  }
}
template <class Trabalho>
void EmParalelo(size_t total, size_t fios, const Trabalho& trabalho) {
  EmParalelo(total, fios, trabalho, []() noexcept {});
}

}  // namespace orvo::rtl
