// platform/dynlib/trampolins.cpp — the first call through a library's trampolines.
#include "platform/dynlib/trampolins.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace orvo::dynlib {
namespace {

// One lock for the opening of every such library: taken only by first calls.
std::mutex& TravaDeAbertura() {
  static std::mutex trava;
  return trava;
}

[[noreturn]] void Encerrar(const char* mensagem, const char* nome, const char* biblioteca, const char* detalhe) {
  std::fprintf(stderr, "%s%s%s%s%s%s\n", mensagem, nome, biblioteca[0] != '\0' ? " " : "", biblioteca,
               detalhe != nullptr ? " " : "", detalhe != nullptr ? detalhe : "");
  std::fflush(stderr);
  std::abort();
}

}  // namespace

bool Aberta(const DescritorTrampolins& descritor) {
  const std::lock_guard<std::mutex> trava(TravaDeAbertura());
  return descritor.handle != nullptr;
}

}  // namespace orvo::dynlib

extern "C" void* orvo_dynlib_resolver(orvo::dynlib::DescritorTrampolins* descritor, std::size_t indice) {
  using namespace orvo::dynlib;
  void* handle = nullptr;
  {
    const std::lock_guard<std::mutex> trava(TravaDeAbertura());
    if (descritor->handle == nullptr) {
      // As the program loader opens the libraries it is linked with: functions bound when first
      // called, symbols visible to libraries opened later (a library opened by libcurl or by
      // OpenSSL's engines finds the same OpenSSL).
      descritor->handle = ::dlopen(descritor->biblioteca, RTLD_LAZY | RTLD_GLOBAL);
      if (descritor->handle == nullptr) {
        const char* erro = ::dlerror();
        Encerrar("Biblioteca do sistema não disponível: ", descritor->biblioteca, "", erro);
      }
    }
    handle = descritor->handle;
  }
  const char* nome = descritor->funcoes[indice];
  ::dlerror();
  void* funcao = ::dlsym(handle, nome);
  if (funcao == nullptr) Encerrar("Função ", nome, "não encontrada na biblioteca do sistema", descritor->biblioteca);
  __atomic_store_n(&descritor->enderecos[indice], funcao, __ATOMIC_RELEASE);
  return funcao;
}

#if defined(__x86_64__)
// The path every trampoline's first call takes: entered by a jump with the library's descriptor
// in %r11 and the function's index pushed above the caller's return address. Every register that
// can carry an argument (and %rax, the count of vector registers of a variadic call) is kept
// across the resolver, so the real function receives the call exactly as it was made.
asm(R"(
  .pushsection .text
  .balign 16
  .globl orvo_dynlib_trampolim_comum
  .hidden orvo_dynlib_trampolim_comum
  .type orvo_dynlib_trampolim_comum,@function
orvo_dynlib_trampolim_comum:
  pushq %rbp
  movq %rsp, %rbp
  subq $192, %rsp
  andq $-16, %rsp
  movq %rdi, 0(%rsp)
  movq %rsi, 8(%rsp)
  movq %rdx, 16(%rsp)
  movq %rcx, 24(%rsp)
  movq %r8, 32(%rsp)
  movq %r9, 40(%rsp)
  movq %rax, 48(%rsp)
  movq %r10, 56(%rsp)
  movaps %xmm0, 64(%rsp)
  movaps %xmm1, 80(%rsp)
  movaps %xmm2, 96(%rsp)
  movaps %xmm3, 112(%rsp)
  movaps %xmm4, 128(%rsp)
  movaps %xmm5, 144(%rsp)
  movaps %xmm6, 160(%rsp)
  movaps %xmm7, 176(%rsp)
  movq %r11, %rdi
  movq 8(%rbp), %rsi
  call orvo_dynlib_resolver@PLT
  movq %rax, %r11
  movq 0(%rsp), %rdi
  movq 8(%rsp), %rsi
  movq 16(%rsp), %rdx
  movq 24(%rsp), %rcx
  movq 32(%rsp), %r8
  movq 40(%rsp), %r9
  movq 48(%rsp), %rax
  movq 56(%rsp), %r10
  movaps 64(%rsp), %xmm0
  movaps 80(%rsp), %xmm1
  movaps 96(%rsp), %xmm2
  movaps 112(%rsp), %xmm3
  movaps 128(%rsp), %xmm4
  movaps 144(%rsp), %xmm5
  movaps 160(%rsp), %xmm6
  movaps 176(%rsp), %xmm7
  movq %rbp, %rsp
  popq %rbp
  addq $8, %rsp
  jmp *%r11
  .size orvo_dynlib_trampolim_comum, .-orvo_dynlib_trampolim_comum
  .popsection
)");
#endif
