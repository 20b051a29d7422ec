#include "platform/rtl/process_memory.h"

#include <malloc.h>

namespace orvo::rtl {

void KeepFreedMemoryForReuse() {
  // The largest map threshold the C library takes on 64-bit systems; setting the thresholds
  // also stops the library from moving them by itself.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace orvo::rtl
