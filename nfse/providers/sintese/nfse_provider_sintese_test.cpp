// Sintese on ABRASF 2.04: the requests as its city's schema takes them.
#include "nfse/providers/sintese/nfse_provider_sintese.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

// A range of one number carries its last number too, as the 2.04 schema requires: the city, which
// checks the request against that schema, takes it.
TEST(Sintese204, ARangeOfOneNumberCarriesItsLastNumber) {
  orvo::testing::TempDir pasta;
  const auto [achados, pedido] = FaixaDeUmNumeroNaCidade(LinhaSintese204(), pasta.path(), "7");
  EXPECT_EQ(achados, std::vector<std::string>{});
  EXPECT_NE(pedido.find("<NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7</NumeroNfseFinal>"),
            std::string::npos) << pedido;
}

}  // namespace
}  // namespace orvo::nfse::teste
