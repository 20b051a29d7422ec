// platform/dynlib/lazy_library.h — a system library opened when one of its functions is first
// called.
//
// The printing, PDF, HTTP and barcode stacks (cairo and pango with glib, fontconfig, freetype
// and harfbuzz; libcurl with its protocol libraries; CUPS with its TLS and service discovery;
// zint) are some seventy shared libraries. Linked as usual, every one of them is loaded and
// relocated before the monitor's first line runs, though most commands never print, send or
// draw. A layer that uses such a library defines each function it calls with
// ORVO_FUNCAO_SOB_DEMANDA: a function of the same name and type as the library's (the
// library's header is the declaration, so a wrong type is a compile error) that opens the
// library on its first call, finds the real function once and forwards every call to it. The
// layer's code calls the library as before; the program is no longer linked with it.
//
// A library that cannot be opened (not installed) fails the call that needed it with
// EBibliotecaIndisponivel, naming the library; the monitor started and the other commands run.
#pragma once
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>

namespace orvo::dynlib {

// A system library or one of its functions that could not be loaded.
class EBibliotecaIndisponivel : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A system library by its run-time name ("libcairo.so.2"), opened on the first look-up as
// the program loader would have opened it (lazy binding, its symbols global), and kept open
// for the life of the process. A global object of this type is constant-initialised, so it
// serves look-ups made while other globals are being constructed.
class BibliotecaSobDemanda {
 public:
  explicit constexpr BibliotecaSobDemanda(const char* nome) : nome_(nome) {}
  BibliotecaSobDemanda(const BibliotecaSobDemanda&) = delete;
  BibliotecaSobDemanda& operator=(const BibliotecaSobDemanda&) = delete;

  const char* Nome() const { return nome_; }
  // The address of `funcao` in the library or in the libraries it depends on; opens the
  // library on the first call (once, whatever the thread). Raises EBibliotecaIndisponivel when
  // the library or the function is not there (a later call tries again).
  void* Funcao(const char* funcao);
  // Whether this process has the library loaded (by this object or otherwise).
  bool Carregada() const;

 private:
  const char* nome_;
  std::once_flag aberta_;
  void* handle_ = nullptr;
};

namespace internal {

template <typename F>
struct Assinatura;
template <typename R, typename... A>
struct Assinatura<R (*)(A...)> {
  using Retorno = R;
  template <std::size_t I>
  using Parametro = std::tuple_element_t<I, std::tuple<A...>>;
};

}  // namespace internal
}  // namespace orvo::dynlib

// The return and the parameter types of the library function `nome` as its header declares it.
#define ORVO_DYNLIB_RET(nome) ::orvo::dynlib::internal::Assinatura<decltype(&::nome)>::Retorno
#define ORVO_DYNLIB_P(nome, i) ::orvo::dynlib::internal::Assinatura<decltype(&::nome)>::Parametro<i>
// The real function, found once.
#define ORVO_DYNLIB_REAL(biblioteca, nome) \
  static const auto real = reinterpret_cast<decltype(&::nome)>((biblioteca).Funcao(#nome))

// ORVO_FUNCAO_SOB_DEMANDA_<n>(biblioteca, nome): defines the library function `nome`, which takes
// n parameters, as a call of the real one found in `biblioteca` (a BibliotecaSobDemanda).
#define ORVO_FUNCAO_SOB_DEMANDA_0(b, nome) \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)() {  \
    ORVO_DYNLIB_REAL(b, nome);                 \
    return real();                             \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_1(b, nome)                  \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0) { \
    ORVO_DYNLIB_REAL(b, nome);                                 \
    return real(a0);                                           \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_2(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1) { \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1);                                                                     \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_3(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1, \
                                         ORVO_DYNLIB_P(nome, 2) a2) {                         \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1, a2);                                                                 \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_4(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1, \
                                         ORVO_DYNLIB_P(nome, 2) a2, ORVO_DYNLIB_P(nome, 3) a3) { \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1, a2, a3);                                                             \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_5(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1, \
                                         ORVO_DYNLIB_P(nome, 2) a2, ORVO_DYNLIB_P(nome, 3) a3, \
                                         ORVO_DYNLIB_P(nome, 4) a4) {                         \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1, a2, a3, a4);                                                         \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_6(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1, \
                                         ORVO_DYNLIB_P(nome, 2) a2, ORVO_DYNLIB_P(nome, 3) a3, \
                                         ORVO_DYNLIB_P(nome, 4) a4, ORVO_DYNLIB_P(nome, 5) a5) { \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1, a2, a3, a4, a5);                                                     \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_7(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1, \
                                         ORVO_DYNLIB_P(nome, 2) a2, ORVO_DYNLIB_P(nome, 3) a3, \
                                         ORVO_DYNLIB_P(nome, 4) a4, ORVO_DYNLIB_P(nome, 5) a5, \
                                         ORVO_DYNLIB_P(nome, 6) a6) {                         \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1, a2, a3, a4, a5, a6);                                                 \
  }
#define ORVO_FUNCAO_SOB_DEMANDA_8(b, nome)                                                \
  extern "C" ORVO_DYNLIB_RET(nome)(nome)(ORVO_DYNLIB_P(nome, 0) a0, ORVO_DYNLIB_P(nome, 1) a1, \
                                         ORVO_DYNLIB_P(nome, 2) a2, ORVO_DYNLIB_P(nome, 3) a3, \
                                         ORVO_DYNLIB_P(nome, 4) a4, ORVO_DYNLIB_P(nome, 5) a5, \
                                         ORVO_DYNLIB_P(nome, 6) a6, ORVO_DYNLIB_P(nome, 7) a7) { \
    ORVO_DYNLIB_REAL(b, nome);                                                               \
    return real(a0, a1, a2, a3, a4, a5, a6, a7);                                             \
  }
