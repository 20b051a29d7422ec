// platform/rtl/process_memory.h — how the process hands freed memory back to the system.
#pragma once

namespace orvo::rtl {

// Keeps the memory freed after one document for the next, instead of giving it back to the
// system and taking it again page by page: the trees of a large invoice take tens of megabytes
// (built, signed and validated, each a tree of its own), and faulting fresh pages in for every
// document costs as much as the work on it. Freed memory up to 64 MiB stays in the process, and
// blocks below 32 MiB come from the program's heap rather than from maps of their own. Called
// once by a program at start; a second call changes nothing.
void KeepFreedMemoryForReuse();

}  // namespace orvo::rtl
