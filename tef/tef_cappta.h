// tef/tef_cappta.h — the Cappta payment manager. It loads the Cappta client library
// ("Cappta.Gp.Api.Com.dll") when it starts and frees it when it stops; its payment operations are
// the manager base's, and the library's entry points are bound but called by none of them.
#pragma once
#include <string>

#include "tef/biblioteca_tef.h"
#include "tef/tef_class.h"

namespace orvo::tef {

inline constexpr const char* kNomeBibliotecaCappta = "Cappta.Gp.Api.Com.dll";

class TOrvoTEFDCappta : public TOrvoTEFDClass {
 public:
  explicit TOrvoTEFDCappta(TOrvoTEFD& AOwner);

  // The library's folder; empty lets the system find the library by name.
  std::string PathDLL;
  std::string NomeDaBiblioteca() const;
  // Whether an entry point (by its position in the binding order) is bound.
  bool Vinculado(size_t AIndice) const { return fVinculos.Vinculado(AIndice); }

  void Inicializar() override;
  void DesInicializar() override;
  void AtivarGP() override;
  void VerificaAtivo() override {}

 private:
  TVinculosDeBiblioteca fVinculos;
};

}  // namespace orvo::tef
