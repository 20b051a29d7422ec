// ecf/ecf_rodape_test.cpp — the consumer's identification and the coupon footer.
#include "ecf/ecf_rodape.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;

TEST(ConsumidorECF, AssignmentRefusesAMissingDocumentAndAnAddressWithoutAName) {
  struct Caso {
    const char* documento;
    const char* nome;
    const char* endereco;
    std::string erro;
  };
  const Caso casos[] = {
      {"   ", "JOSE", "", "CPF/CNPJ Não informado"},
      {"12345678909", "", "RUA A, 1", "Para informar o Endereço é necessário informar o Nome"},
      {" 12345678909 ", "", "", ""},
      {"12345678909", " JOSE ", " RUA A, 1 ", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.documento);
    TOrvoECFConsumidor consumidor;
    EXPECT_EQ(ExceptionMessage([&] { consumidor.AtribuiConsumidor(caso.documento, caso.nome, caso.endereco); }),
              caso.erro);
    if (!caso.erro.empty()) {
      EXPECT_FALSE(consumidor.Atribuido());
      continue;
    }
    EXPECT_EQ(consumidor.Documento(), "12345678909");
    EXPECT_TRUE(consumidor.Atribuido());
    EXPECT_FALSE(consumidor.Enviado());
  }
  TOrvoECFConsumidor nunca;
  EXPECT_TRUE(nunca.Enviado());
  EXPECT_FALSE(nunca.Atribuido());
}

TEST(RodapeECF, ClearResetsOnlyWhatBelongsToOneCoupon) {
  TOrvoECFRodape rodape;
  rodape.Dav = "123";
  rodape.PreVenda = "9";
  rodape.Placa = "ABC1D23";
  rodape.Restaurante.Imprimir = true;
  rodape.Restaurante.Mesa = "12";
  rodape.Imposto.ValorAproximado = 3.5;
  rodape.Imposto.Texto = "Fonte IBPT";
  rodape.MinasLegal = true;
  rodape.PostoCombustivel.New()->Bico = 3;
  rodape.SetMD5("ABCDEF");
  rodape.Clear();
  EXPECT_EQ(rodape.Dav, "");
  EXPECT_EQ(rodape.PreVenda, "");
  EXPECT_FALSE(rodape.Restaurante.Imprimir);
  EXPECT_EQ(rodape.Imposto.ValorAproximado, 0);
  EXPECT_EQ(rodape.Placa, "ABC1D23");
  EXPECT_EQ(rodape.Restaurante.Mesa, "12");
  EXPECT_EQ(rodape.Imposto.Texto, "Fonte IBPT");
  EXPECT_TRUE(rodape.MinasLegal);
  EXPECT_EQ(rodape.PostoCombustivel.Count(), 1);
  EXPECT_EQ(rodape.MD5(), "ABCDEF");
}

TEST(RodapeECF, MD5DropsItsLabel) {
  struct Caso {
    const char* escrito;
    const char* guardado;
  };
  for (const Caso& caso : {Caso{"md5: 0123abcd", " 0123abcd"}, Caso{"MD-5:0123", "0123"}, Caso{"Md50123", "0123"},
                           Caso{"0123abcd", "0123abcd"}}) {
    SCOPED_TRACE(caso.escrito);
    TOrvoECFRodape rodape;
    rodape.SetMD5(caso.escrito);
    EXPECT_EQ(rodape.MD5(), caso.guardado);
  }
}

}  // namespace
}  // namespace orvo::ecf
