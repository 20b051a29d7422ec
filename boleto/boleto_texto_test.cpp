// boleto/boleto_texto_test.cpp — position reads of fixed-width records.
#include "boleto/boleto_texto.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

TEST(Copiar, OneBasedAndClampedToTheText) {
  const struct {
    const char* texto;
    int pos, n;
    const char* esperado;
  } casos[] = {
      {"02RETORNO01", 1, 9, "02RETORNO"}, {"02RETORNO01", 10, 2, "01"}, {"02RETORNO01", 10, 50, "01"},
      {"02RETORNO01", 12, 1, ""},         {"02RETORNO01", 400, 3, ""},  {"02RETORNO01", 0, 3, "02"},
      {"02RETORNO01", -5, 10, "02RE"},
      {"abc", 2, 0, ""},                  {"abc", 2, -1, ""},           {"", 1, 1, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Copiar(c.texto, c.pos, c.n), c.esperado) << c.texto << " " << c.pos << " " << c.n;
}

// A portfolio or modality for a numeric field: blank is 0, digits their number, anything else the
// bank's error naming the field (it was written as 0, another portfolio).
TEST(NumeroDoTextoNoCampo, DigitsOrBlankOrTheNamedError) {
  const struct {
    const char* texto;
    std::optional<int64_t> esperado;
  } casos[] = {
      {"", 0}, {"  ", 0}, {"09", 9}, {" 109 ", 109}, {"9A", std::nullopt}, {"SR", std::nullopt},
      {"-1", std::nullopt}, {"+1", std::nullopt}, {"1.0", std::nullopt}, {"1234567890123456789", std::nullopt},
  };
  for (const auto& c : casos) {
    if (c.esperado) {
      EXPECT_EQ(NumeroDoTextoNoCampo(c.texto, "Banco X", "Carteira"), *c.esperado) << c.texto;
    } else {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { NumeroDoTextoNoCampo(c.texto, "Banco X", "Carteira"); }),
                "Banco X: Carteira (" + rtl::Trim(c.texto) + ") não é um número")
          << c.texto;
    }
  }
}

}  // namespace
}  // namespace orvo::boleto
