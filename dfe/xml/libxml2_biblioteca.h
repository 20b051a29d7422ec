// dfe/xml/libxml2_biblioteca.h — libxml2's allocator and the names it gives text nodes, reached
// through its functions.
//
// The program does not link libxml2: the library is opened by the first call of one of its
// functions (platform/dynlib/trampolins.h), which stand in for its functions only. Its variables
// (xmlFree and xmlMalloc, the allocator the library frees its nodes and texts with; xmlStringText
// and xmlStringTextNoenc, the names whose addresses mark a node as text) are read here from the
// library itself, once, when first needed.
#pragma once
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <cstddef>

namespace orvo::dfe {

namespace detalhe {
struct AlocadorLibXml2 {
  xmlFreeFunc liberar;
  xmlMallocFunc alocar;
};
AlocadorLibXml2 PerguntarAlocador();
// The library's variable of that name, read from the library (opened first if it is not yet).
const xmlChar* VariavelDaBiblioteca(const char* nome);
// The allocator the library uses, asked of it on the first call (inline: the writer frees and
// makes tens of thousands of nodes a document through it).
inline const AlocadorLibXml2& AlocadorDaBiblioteca() {
  static const AlocadorLibXml2 alocador = PerguntarAlocador();
  return alocador;
}
}  // namespace detalhe

// Frees what the library allocated (xmlFree).
inline void LiberarDaBiblioteca(void* p) { detalhe::AlocadorDaBiblioteca().liberar(p); }
// Allocates as the library does (xmlMalloc), for memory the library may free.
inline void* AlocarDaBiblioteca(std::size_t n) { return detalhe::AlocadorDaBiblioteca().alocar(n); }
// The name of the library's text nodes (xmlStringText) and of its text nodes written without
// escaping (xmlStringTextNoenc), read on the first call (inline: the writer names tens of
// thousands of text nodes a document).
inline const xmlChar* NomeDosNosDeTexto() {
  static const xmlChar* const nome = detalhe::VariavelDaBiblioteca("xmlStringText");
  return nome;
}
inline const xmlChar* NomeDosNosDeTextoSemEscape() {
  static const xmlChar* const nome = detalhe::VariavelDaBiblioteca("xmlStringTextNoenc");
  return nome;
}

}  // namespace orvo::dfe
