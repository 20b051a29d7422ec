#include "foundation/base.h"

#include <gtest/gtest.h>

using namespace orvo::foundation;

TEST(EOrvoException, ConversionErrorIsCaughtAsTheBaseWithItsText) {
  try {
    throw EOrvoConversaoEnumeradoException("Valor string inválido para TpcnTipoAmbiente: 7");
  } catch (const EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TpcnTipoAmbiente: 7");
  }
}
