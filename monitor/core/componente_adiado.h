// monitor/core/componente_adiado.h — a component of the main window made the first time it is
// needed instead of at the start: a shop that never issues a CT-e or an MDF-e never pays for the
// making of either.
//
// Until then every settings step a load, the console or a settings command gives it is kept, in
// order, with the values read at that step (the read itself, and its errors, happen at the same
// moment as ever), and the same steps are applied, in the same order, the moment it is made: it
// then holds what it would hold had it been made at the start. A step that needs the component's
// own answer (its own check, a value it shows) makes it at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dfe/dfe_configuracoes.h"

namespace orvo::monitor {

// Whether a library choice is one this build serves, which a component takes without a word;
// any other is handed to the component at once (made for it), which refuses it as always.
inline bool BibliotecaSemRecusa(orvo::dfe::TSSLLib valor) {
  return valor == orvo::dfe::libNone || valor == orvo::dfe::libOpenSSL || valor == orvo::dfe::libCustom;
}
inline bool BibliotecaSemRecusa(orvo::dfe::TSSLCryptLib valor) {
  return valor == orvo::dfe::cryNone || valor == orvo::dfe::cryOpenSSL;
}
inline bool BibliotecaSemRecusa(orvo::dfe::TSSLHttpLib valor) {
  return valor == orvo::dfe::httpNone || valor == orvo::dfe::httpOpenSSL;
}
inline bool BibliotecaSemRecusa(orvo::dfe::TSSLXmlSignLib valor) {
  return valor == orvo::dfe::xsNone || valor == orvo::dfe::xsLibXml2;
}

template <class T>
class TComponenteAdiado {
 public:
  using TPasso = std::function<void(T&)>;

  TComponenteAdiado() = default;
  TComponenteAdiado(const TComponenteAdiado&) = delete;
  TComponenteAdiado& operator=(const TComponenteAdiado&) = delete;

  // The component, made now when it was not yet: the steps of its making first (in the order
  // asked), then every settings step kept, in the order given.
  T& Obter() const {
    if (!FComponente) {
      auto novo = std::make_unique<T>();
      for (const TPasso& passo : FAoCriar) passo(*novo);
      for (const TPasso& passo : FPassos) passo(*novo);
      FComponente = std::move(novo);
      FPassos.clear();
      FPassos.shrink_to_fit();
    }
    return *FComponente;
  }
  T& operator*() const { return Obter(); }
  T* operator->() const { return &Obter(); }

  bool Criado() const { return FComponente != nullptr; }
  // The component when it is made; null otherwise (never makes it).
  T* SeCriado() const { return FComponente.get(); }

  // A step of the component's making (linking its printer, its log): run when it is made, and
  // now when it already is.
  void AoCriar(TPasso passo) {
    if (FComponente)
      passo(*FComponente);
    else
      FAoCriar.push_back(std::move(passo));
  }

  // A settings step that cannot fail, holding the values read for it: applied now when the
  // component exists, else kept for its making. A monitor whose settings are read again and
  // again without a command of the family makes the component once the kept steps reach a few
  // hundred, rather than keep them all for its whole run.
  void Aplicar(TPasso passo) {
    if (FComponente) {
      passo(*FComponente);
      return;
    }
    FPassos.push_back(std::move(passo));
    if (FPassos.size() >= kMaximoGuardado) Obter();
  }

  static constexpr size_t kMaximoGuardado = 512;

 private:
  mutable std::unique_ptr<T> FComponente;
  std::vector<TPasso> FAoCriar;
  mutable std::vector<TPasso> FPassos;
};

}  // namespace orvo::monitor
