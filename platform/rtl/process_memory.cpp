#include "platform/rtl/process_memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace orvo::rtl {

namespace {

// The C library's own trim threshold and top pad (128 KiB each), and whether KeepFreedMemoryForReuse
// raised the threshold.
constexpr int kLimiarDaBiblioteca = 128 * 1024, kFolgaDaBiblioteca = 128 * 1024;
constexpr int kLimiarMantido = 64 * 1024 * 1024;
// The largest map threshold the C library takes on 64-bit systems.
constexpr int kLimiarDeMapa = 32 * 1024 * 1024;
std::atomic<bool> mantendo{false};

}  // namespace

void KeepFreedMemoryForReuse() {
  // Setting the thresholds also stops the library from moving them by itself.
  mallopt(M_MMAP_THRESHOLD, kLimiarDeMapa);
  mallopt(M_TRIM_THRESHOLD, kLimiarMantido);
  mantendo.store(true);
}

namespace {

// The marks of MarkThisThreadsArenaEnd not yet freed, in room of their own: a mark's bookkeeping
// made in the marking thread's arena would lie past the mark, at the end it is to give back.
std::mutex trava_dos_fins;
std::array<void*, 64> fins_das_arenas{};
size_t total_de_fins = 0;

// Frees the marks: with no threshold and no pad, a free that reaches an arena's end gives it back
// (for a thread's arena the library tries this at each such free, whatever the end's size).
void DevolverFinsDasArenas() {
  const std::lock_guard<std::mutex> trava(trava_dos_fins);
  if (total_de_fins == 0) return;
  mallopt(M_TOP_PAD, 0);
  mallopt(M_TRIM_THRESHOLD, 0);
  for (size_t i = 0; i < total_de_fins; ++i) std::free(std::exchange(fins_das_arenas[i], nullptr));
  total_de_fins = 0;
  mallopt(M_TRIM_THRESHOLD, mantendo.load() ? kLimiarMantido : kLimiarDaBiblioteca);
  mallopt(M_TOP_PAD, kFolgaDaBiblioteca);
}

}  // namespace

void MarkThisThreadsArenaEnd() {
  const std::lock_guard<std::mutex> trava(trava_dos_fins);
  // (with no room left, the arenas marked already go back at the next hand-back, this one at a
  // later one)
  if (total_de_fins == fins_das_arenas.size()) return;
  // A block above the size whose free merges the arena's small free blocks (64 KiB), under the
  // map threshold the program sets: taken from the arena's end.
  if (void* fim = std::malloc(80 * 1024)) fins_das_arenas[total_de_fins++] = fim;
}

void OpenThisThreadsArena(size_t bytes) {
  // Under the map threshold KeepFreedMemoryForReuse sets, one block comes from the arena and grows
  // it in one call; the library writes only its head and the free end's after it, so no other
  // page of the opening is touched (each block below would bring one in). Freed, it merges into
  // the arena's free end, which the raised trim threshold keeps open.
  if (mantendo.load() && bytes < size_t{kLimiarDeMapa}) {
    void* volatile bloco = std::malloc(bytes);  // (kept from the compiler, which drops a pair unused)
    std::free(bloco);
    return;
  }
  // Otherwise blocks under the library's least map threshold (128 KiB), so they come from the
  // arena: each grows it by its size in one call; freed, the arena's end goes back but stays open.
  constexpr size_t kBloco = 120 * 1024;
  std::array<void*, 256> blocos{};
  const size_t total = std::min(bytes / kBloco, blocos.size());
  size_t feitos = 0;
  while (feitos < total && (blocos[feitos] = std::malloc(kBloco)) != nullptr) ++feitos;
  while (feitos > 0) std::free(blocos[--feitos]);
}

size_t MemoriaResidente() {
  // The second number of statm: resident pages.
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char texto[128];
  const ssize_t n = ::read(fd, texto, sizeof texto - 1);
  ::close(fd);
  if (n <= 0) return 0;
  texto[n] = '\0';
  char* fim = nullptr;
  std::strtoull(texto, &fim, 10);
  const unsigned long long paginas = std::strtoull(fim, nullptr, 10);
  return static_cast<size_t>(paginas) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

bool DevolverMemoriaAposTrabalhoGrande(size_t folga) {
  DevolverFinsDasArenas();
  // What the process held after the last hand-back; nothing before the first, which gives back
  // whatever the first job left.
  static std::atomic<size_t> base{0};
  const size_t agora = MemoriaResidente();
  if (agora == 0) return false;
  if (const size_t antes = base.load(); antes != 0 && agora <= antes + folga) {
    if (agora < antes) base.store(agora);
    return false;
  }
  malloc_trim(0);
  base.store(MemoriaResidente());
  return true;
}

}  // namespace orvo::rtl
