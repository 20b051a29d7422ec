// platform/rtl/process_memory.h — how the process hands freed memory back to the system.
#pragma once
#include <cstddef>

namespace orvo::rtl {

// Keeps the memory freed after one document for the next, instead of giving it back to the
// system and taking it again page by page: the trees of a large invoice take tens of megabytes
// (built, signed and validated, each a tree of its own), and faulting fresh pages in for every
// document costs as much as the work on it. Freed memory up to 64 MiB stays in the process, and
// blocks below 32 MiB come from the program's heap rather than from maps of their own. Called
// once by a program at start; a second call changes nothing.
void KeepFreedMemoryForReuse();

// Marks the end of the allocator arena the calling thread allocates from: a thread that made a
// large job's objects marks it when it is done. Freed, those objects would merge into the arena's
// free end, which the library gives back only at a free that reaches it, and which the hand-back of
// free pages below reaches for the main arena alone; under the mark they stay free blocks, which it
// gives back. The next DevolverMemoriaAposTrabalhoGrande frees the marks, each arena's end going
// back with its mark.
void MarkThisThreadsArenaEnd();

// Opens `bytes` of the calling thread's arena at once, nothing of it kept: a thread's arena
// otherwise grows a page at a time as its objects come, each page opened by a call that waits
// for every other thread's page faults (ten thousand titles' objects: thousands of such calls).
// The pages themselves come as they are touched, and go back as before.
void OpenThisThreadsArena(size_t bytes);

// The memory the process holds (resident), in bytes; 0 where it cannot be read.
size_t MemoriaResidente();

// After a large job (a remittance of ten thousand slips, an invoice of a thousand items): when the
// process holds more than `folga` bytes above what it held after the last call that gave memory
// back, the pages the allocator keeps free go back to the system, so an idle program does not
// hold the peak of its largest job (the ends of the arenas marked by MarkThisThreadsArenaEnd go back
// whatever the process holds). Whether it gave memory back.
bool DevolverMemoriaAposTrabalhoGrande(size_t folga = size_t{8} << 20);

}  // namespace orvo::rtl
