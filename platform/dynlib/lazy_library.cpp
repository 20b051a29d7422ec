// platform/dynlib/lazy_library.cpp — opening a system library on first use.
#include "platform/dynlib/lazy_library.h"

#include <dlfcn.h>

namespace orvo::dynlib {

void* BibliotecaSobDemanda::Funcao(const char* funcao) {
  // As the program loader opens the libraries it is linked with: functions bound when first
  // called, symbols visible to libraries opened later.
  std::call_once(aberta_, [this] {
    void* h = ::dlopen(nome_, RTLD_LAZY | RTLD_GLOBAL);
    if (h == nullptr) {
      const char* erro = ::dlerror();
      throw EBibliotecaIndisponivel("Biblioteca do sistema não disponível: " + std::string(nome_) +
                                    (erro != nullptr ? " (" + std::string(erro) + ")" : std::string()));
    }
    handle_ = h;
  });
  ::dlerror();
  void* endereco = ::dlsym(handle_, funcao);
  if (endereco == nullptr)
    throw EBibliotecaIndisponivel("Função " + std::string(funcao) + " não encontrada na biblioteca do sistema " +
                                  std::string(nome_));
  return endereco;
}

bool BibliotecaSobDemanda::Carregada() const {
  void* h = ::dlopen(nome_, RTLD_LAZY | RTLD_NOLOAD);
  if (h == nullptr) return false;
  ::dlclose(h);
  return true;
}

}  // namespace orvo::dynlib
