// nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h — included by the test programs
// (and benchmarks) whose components choose their providers: before the first test the components
// take the provider catalogue, as the monitor's do at start-up. A test stands a provider of its own
// in for a class through a catalogue of its own (TCatalogoComSubstitutos), the real rows copied
// with that class's factory replaced.
#pragma once
#include <span>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/providers/registro/nfse_registro_provedores.h"

namespace orvo::nfse::teste {

inline const bool kCatalogoDosTestes = (DefinirCatalogoProvedoresNFSe(LinhasProvedoresNFSe()), true);

// The program's catalogue with every row of the classes named made by ACriar instead, in use while
// the object lives; the catalogue in use before is handed back afterwards. A name no row has is
// refused (a misspelt one would leave the real class in place).
class TCatalogoComSubstitutos {
 public:
  TCatalogoComSubstitutos(std::initializer_list<std::string_view> AClasses, TCriarProvedorNFSe ACriar)
      : FAnterior(CatalogoProvedoresNFSe()), FLinhas(LinhasProvedoresNFSe().begin(), LinhasProvedoresNFSe().end()) {
    for (const std::string_view classe : AClasses) {
      bool achada = false;
      for (TLinhaProvedorNFSe& l : FLinhas)
        if (l.Classe == classe) {
          l.Criar = ACriar;
          achada = true;
        }
      if (!achada) throw std::invalid_argument("no row of the catalogue has the class " + std::string(classe));
    }
    DefinirCatalogoProvedoresNFSe(FLinhas);
  }
  ~TCatalogoComSubstitutos() { DefinirCatalogoProvedoresNFSe(FAnterior); }
  TCatalogoComSubstitutos(const TCatalogoComSubstitutos&) = delete;
  TCatalogoComSubstitutos& operator=(const TCatalogoComSubstitutos&) = delete;

 private:
  std::span<const TLinhaProvedorNFSe> FAnterior;
  std::vector<TLinhaProvedorNFSe> FLinhas;
};

// The factory of a class of the catalogue in use; none when no row has the class or the program
// does not build it.
inline TCriarProvedorNFSe FabricaDaClasseNFSe(std::string_view AClasse) {
  for (const TLinhaProvedorNFSe& l : CatalogoProvedoresNFSe())
    if (l.Classe == AClasse) return l.Criar;
  return nullptr;
}

// The classes of the catalogue in use the program builds, once each in the catalogue's order: the
// drivers the driver suites run through
// (ORVO_TESTAR_CADA_DRIVER(Suite, RegistrarProvedoresNFSe, teste::ClassesConstruidasNFSe{})).
struct ClassesConstruidasNFSe {
  std::vector<std::string> Nomes() const {
    std::vector<std::string> nomes;
    for (const TProvedorVersaoNFSe& pv : ProvedoresVersoesNFSe())
      if (pv.Criar) nomes.push_back(pv.Classe);
    return nomes;
  }
};

}  // namespace orvo::nfse::teste
