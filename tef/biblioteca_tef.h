// tef/biblioteca_tef.h — the entry points a payment manager binds by name from an outside
// library. Every function bound holds the library loaded once more, and giving the bindings back
// releases it once per function, so a manager that is shut down leaves the library unloaded.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace orvo::tef {

class TVinculosDeBiblioteca {
 public:
  explicit TVinculosDeBiblioteca(size_t AQuantidade) : fPontos(AQuantidade), fBibliotecas(AQuantidade) {}
  ~TVinculosDeBiblioteca() { Liberar(); }
  TVinculosDeBiblioteca(const TVinculosDeBiblioteca&) = delete;
  TVinculosDeBiblioteca& operator=(const TVinculosDeBiblioteca&) = delete;

  void* Ponto(size_t AIndice) const { return fPontos[AIndice]; }
  bool Vinculado(size_t AIndice) const { return fPontos[AIndice] != nullptr; }
  // Looks the function up in the library (loading it once more); false when the library or the
  // function is missing. A look-up that loaded the library without finding the function gives
  // that load back.
  bool Vincular(size_t AIndice, const std::string& ABiblioteca, const char* AFuncao);
  // Releases the library once for every function bound and clears them.
  void Liberar();

 private:
  std::vector<void*> fPontos;
  std::vector<std::string> fBibliotecas;
};

}  // namespace orvo::tef
