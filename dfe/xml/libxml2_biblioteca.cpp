#include "dfe/xml/libxml2_biblioteca.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace orvo::dfe {

namespace detalhe {
AlocadorLibXml2 PerguntarAlocador() {
  AlocadorLibXml2 a{};
  xmlReallocFunc realocar = nullptr;
  xmlStrdupFunc copiar = nullptr;
  xmlMemGet(&a.liberar, &a.alocar, &realocar, &copiar);
  return a;
}

// A variable of the library, looked up among the program's global symbols: the library is there
// once one of its functions has been called (it is opened with its symbols global), and it has
// been, since the library's own nodes are what these names are compared with.
const xmlChar* VariavelDaBiblioteca(const char* nome) {
  xmlInitParser();  // (a call of the library's: opens it if nothing has yet)
  void* endereco = dlsym(RTLD_DEFAULT, nome);
  if (!endereco) {
    std::fprintf(stderr, "Biblioteca do sistema não disponível: libxml2 (%s)\n", nome);
    std::abort();
  }
  return static_cast<const xmlChar*>(endereco);
}
}  // namespace detalhe

}  // namespace orvo::dfe
