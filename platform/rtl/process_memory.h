// platform/rtl/process_memory.h — how the process hands freed memory back to the system.
#pragma once
#include <cstddef>
#include <span>

namespace orvo::rtl {

// Keeps the memory freed after one document for the next, instead of giving it back to the
// system and taking it again page by page: the trees of a large invoice take tens of megabytes
// (built, signed and validated, each a tree of its own), and faulting fresh pages in for every
// document costs as much as the work on it. Freed memory up to 64 MiB stays in the process, and
// blocks below 32 MiB come from the program's heap rather than from maps of their own. Called
// once by a program at start; a second call changes nothing.
void KeepFreedMemoryForReuse();

// A block at the end of the allocator arena the calling thread allocates from, for
// HandBackArenaEnds: a thread that made a large job's objects takes one when it is done.
void* ReserveArenaEnd();

// Frees the blocks of ReserveArenaEnd, once the objects made before them are freed: each arena's
// free end goes back to the system, its small free blocks merged first. The library gives the end
// of another thread's arena back only at a free that reaches it, and DevolverMemoriaAposTrabalhoGrande
// reaches only the main arena's end: the objects of a large job made on several threads would
// otherwise leave each of those arenas' ends held.
void HandBackArenaEnds(std::span<void* const> fins);

// The memory the process holds (resident), in bytes; 0 where it cannot be read.
size_t MemoriaResidente();

// After a large job (a remittance of ten thousand slips, an invoice of a thousand items): when the
// process holds more than `folga` bytes above what it held after the last call that gave memory
// back, the pages the allocator keeps free go back to the system, so an idle program does not
// hold the peak of its largest job. Whether it gave memory back.
bool DevolverMemoriaAposTrabalhoGrande(size_t folga = size_t{8} << 20);

}  // namespace orvo::rtl
