// boleto/banco_de_teste_test_support.h — a bank layout for tests and benchmarks: the base layout
// with a number, a name and a barcode free field of its own (every real bank has one; the base
// has none).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "boleto/banco_base.h"
#include "boleto/boleto_modelo.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"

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

// A slip of a title: its due date and amount, and the 10 digits of cents its bar code carries.
struct SlipEsperado {
  int ano, mes, dia;
  double valor;
  const char* centavos;
};

// The bar code of the title at each due date and amount, judged by the independent interbank
// checker (check digit, factor, amount field and typed line); the bar codes, in order.
inline std::vector<std::string> ConferirSlips(TOrvoBancoClass& banco, TOrvoTitulo& titulo,
                                              std::initializer_list<SlipEsperado> slips) {
  std::vector<std::string> codigos;
  for (const SlipEsperado& c : slips) {
    titulo.SetVencimento(rtl::EncodeDate(c.ano, c.mes, c.dia));
    titulo.SetValorDocumento(c.valor);
    const std::string barras = banco.MontarCodigoBarras(titulo);
    EXPECT_EQ(ErroDoCodigoDeBarras(barras), "") << c.valor;
    EXPECT_EQ(barras.substr(5, 4), FatorFebraban(c.ano, static_cast<unsigned>(c.mes), static_cast<unsigned>(c.dia)))
        << c.ano << "-" << c.mes << "-" << c.dia;
    EXPECT_EQ(barras.substr(9, 10), c.centavos) << c.valor;
    std::string digitos;
    for (char d : banco.MontarLinhaDigitavel(barras, &titulo))
      if (d >= '0' && d <= '9') digitos += d;
    EXPECT_EQ(digitos, LinhaDigitavelFebraban(barras)) << c.valor;
    codigos.push_back(barras);
  }
  return codigos;
}

}  // namespace orvo::boleto::teste
