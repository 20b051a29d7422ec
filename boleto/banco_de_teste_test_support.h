// boleto/banco_de_teste_test_support.h — a bank layout for tests and benchmarks: the base layout
// with a number, a name and a barcode free field of its own (every real bank has one; the base
// has none).
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "boleto/banco_base.h"

namespace orvo::boleto::teste {

class TBancoComCampoLivre : public TOrvoBancoClass {
 public:
  using CampoLivre = std::function<std::string(TOrvoTitulo&)>;

  // A fixed free field "0000001234567000000001717" unless another is given.
  explicit TBancoComCampoLivre(TOrvoBanco& owner, CampoLivre campo = nullptr)
      : TOrvoBancoClass(owner), campo_(std::move(campo)) {
    fpNumero = 999;
    fpDigito = 1;
    fpNome = "BANCO DE TESTE";
  }
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& titulo) override {
    return campo_ ? campo_(titulo) : std::string("0000001234567000000001717");
  }

 private:
  CampoLivre campo_;
};

}  // namespace orvo::boleto::teste
