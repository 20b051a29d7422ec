// The municipal benchmarks run with the allocator settings the monitor starts with: memory freed
// after one batch is kept for the next rather than handed back and faulted in again page by page
// (a signed batch of 50 RPS and its escaped copy run to hundreds of kilobytes each).
#include "platform/rtl/process_memory.h"

namespace {

const bool kMemoriaComoNoMonitor = [] {
  orvo::rtl::KeepFreedMemoryForReuse();
  return true;
}();

}  // namespace
