// platform/rtl/process_memory_test.cpp — memory a large job made on other threads goes back to the
// system once freed, as the main thread's does.
#include "platform/rtl/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace orvo::rtl {
namespace {

// 24 MB in blocks made on another thread (its own arena of the allocator), each followed by a block
// of a few bytes (as a title's texts follow it: such blocks are not merged as they are freed), then
// freed here; the thread's arena as it grows by itself, and opened first.
TEST(ProcessMemory, TheArenaOfAThreadThatMarkedItsEndGivesItsFreedMemoryBack) {
  KeepFreedMemoryForReuse();
  constexpr size_t kBlocos = 40000, kTamanho = 600, kTotal = kBlocos * kTamanho;
  for (const bool aberta : {false, true}) {
    SCOPED_TRACE(aberta ? "arena opened first" : "arena grown by itself");
    DevolverMemoriaAposTrabalhoGrande(0);
    std::vector<char*> blocos;
    blocos.reserve(2 * kBlocos);
    std::thread([&] {
      if (aberta) {
        // Opening it brings none of its pages in (a page for each piece opened would be 136).
        const size_t antes = MemoriaResidente();
        OpenThisThreadsArena(size_t{16} << 20);
        EXPECT_LT(MemoriaResidente(), antes + (size_t{128} << 10));
      }
      for (size_t i = 0; i < kBlocos; ++i) {
        blocos.push_back(new char[kTamanho]);
        std::memset(blocos.back(), 1, kTamanho);
        blocos.push_back(new char[24]);
      }
      MarkThisThreadsArenaEnd();
    }).join();
    const size_t cheia = MemoriaResidente();
    ASSERT_GT(cheia, kTotal);
    for (char* b : blocos) delete[] b;
    DevolverMemoriaAposTrabalhoGrande(0);
    const size_t depois = MemoriaResidente();
    EXPECT_LT(depois, cheia - kTotal * 3 / 4) << "only " << (cheia - depois) / 1024 << " KiB given back";
  }
}

}  // namespace
}  // namespace orvo::rtl
