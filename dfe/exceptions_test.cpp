#include "dfe/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::dfe;

// One handler for the core's exception receives both subclasses with their messages.
TEST(EOrvoDFeException, HandlerCatchesTimeOutAndNoPrivateKey) {
  struct Caso {
    const char* nome;
    std::function<void()> lancar;
    const char* mensagem;
  } casos[] = {
      {"time-out", [] { throw EOrvoDFeExceptionTimeOut("Connection Time Out"); },
       "Connection Time Out"},
      {"chave privada",
       [] { throw EOrvoDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada."); },
       "Certificado não permite Exportar Chave Privada."},
  };
  for (const auto& c : casos) {
    bool capturada = false;
    try {
      c.lancar();
    } catch (const EOrvoDFeException& e) {
      capturada = true;
      EXPECT_STREQ(e.what(), c.mensagem) << c.nome;
    }
    EXPECT_TRUE(capturada) << c.nome;
  }
}

TEST(EOrvoDFeException, IsAnOrvoExceptionAndCreateDefIgnoresTheNumber) {
  try {
    throw EOrvoDFeException("Arquivo de Parâmetro não encontrado: x.ini", 42);
  } catch (const orvo::foundation::EOrvoException& e) {
    EXPECT_STREQ(e.what(), EOrvoDFeException("Arquivo de Parâmetro não encontrado: x.ini").what());
  }
}
