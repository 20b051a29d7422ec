// platform/dynlib/trampolins.h — a whole system library opened when the first of its functions
// is called, every function it has reached through a jump slot.
//
// OpenSSL, SQLite, libzip and libp11 are needed by the commands that sign, send, keep or pack
// documents, not by the monitor's start nor by its status commands; linked as usual, the loader
// maps and relocates them (some thirty thousand relocations) before the first line of the
// program runs. A library declared with orvo_biblioteca_sob_demanda (cmake/OrvoTargets.cmake)
// is not linked: for each function of its list the build generates a function of the same
// name made of one indirect jump through a table. The table starts pointing at a first-call
// path that opens the library (as the loader would: lazy binding, its symbols global, for the
// libraries opened after it), finds the function, writes it into the table and jumps to it with
// the caller's arguments untouched; every later call is the single jump. The jump forwards any
// arguments (variadic, floating point, on the stack), so the list needs only the names.
//
// A function used by the program that is not in the library's list is a link error naming it:
// add it to the list. A library that cannot be opened, or a listed function it lacks, ends the
// program with a message naming it (these libraries are installed with the monitor; without
// them it would not have started before either).
//
// x86-64 only; other machines link the libraries as usual.
#pragma once
#include <cstddef>

namespace orvo::dynlib {

// One library's generated trampolines. Filled by the generated code; `handle` is set once,
// when the library is opened.
struct DescritorTrampolins {
  const char* biblioteca;      // run-time name, as the loader would look for it ("libcrypto.so.3")
  const char* const* funcoes;  // the functions' names, by index
  void** enderecos;            // the table the trampolines jump through, by index
  std::size_t quantidade;
  void* handle;
};

// Whether the library of `descritor` has been opened by its trampolines in this process.
bool Aberta(const DescritorTrampolins& descritor);

}  // namespace orvo::dynlib

// The first call of function `indice` of `descritor`'s library: opens the library once, finds the
// function, puts it in the table and returns it. Called by the generated first-call path.
extern "C" void* orvo_dynlib_resolver(orvo::dynlib::DescritorTrampolins* descritor, std::size_t indice);
