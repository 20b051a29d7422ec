#include "platform/rtl/process_memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace orvo::rtl {

void KeepFreedMemoryForReuse() {
  // The largest map threshold the C library takes on 64-bit systems; setting the thresholds
  // also stops the library from moving them by itself.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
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
