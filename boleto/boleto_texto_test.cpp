// boleto/boleto_texto_test.cpp — position reads of fixed-width records.
#include "boleto/boleto_texto.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvo::boleto
