// platform/dynlib/lazy_library_test.cpp
#include "platform/dynlib/lazy_library.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <string>

// Functions of libraries this test program is not linked with, defined as the layers define
// theirs: zint's version (zint is installed with the build) and a function of a library that
// does not exist.
namespace {
orvo::dynlib::BibliotecaSobDemanda zint_teste(ORVO_SO_ZINT);
orvo::dynlib::BibliotecaSobDemanda ausente("liborvo-ausente-teste.so.7");
}  // namespace
ORVO_FUNCAO_SOB_DEMANDA_0(zint_teste, ZBarcode_Version)
extern "C" int orvo_funcao_de_biblioteca_ausente(int valor);
ORVO_FUNCAO_SOB_DEMANDA_1(ausente, orvo_funcao_de_biblioteca_ausente)

namespace {

using orvo::dynlib::BibliotecaSobDemanda;
using orvo::dynlib::EBibliotecaIndisponivel;

TEST(BibliotecaSobDemanda, OpensTheLibraryAtTheFirstCallOnly) {
  ASSERT_FALSE(zint_teste.Carregada()) << "the test program must not be linked with zint";
  const int versao = ZBarcode_Version();
  EXPECT_GE(versao, 20000) << "zint 2.x gives its version as 2xxyy";
  EXPECT_TRUE(zint_teste.Carregada());
  EXPECT_EQ(ZBarcode_Version(), versao);
}

TEST(BibliotecaSobDemanda, AMissingLibraryOrFunctionFailsTheCallNamingIt) {
  try {
    orvo_funcao_de_biblioteca_ausente(1);
    FAIL() << "no exception";
  } catch (const EBibliotecaIndisponivel& e) {
    EXPECT_NE(std::string(e.what()).find("Biblioteca do sistema não disponível: liborvo-ausente-teste.so.7"),
              std::string::npos)
        << e.what();
  }
  // A later call tries again and fails the same way.
  EXPECT_THROW(orvo_funcao_de_biblioteca_ausente(2), EBibliotecaIndisponivel);
  BibliotecaSobDemanda libc("libc.so.6");
  try {
    libc.Funcao("orvo_funcao_que_nao_existe");
    FAIL() << "no exception";
  } catch (const EBibliotecaIndisponivel& e) {
    EXPECT_STREQ(e.what(), "Função orvo_funcao_que_nao_existe não encontrada na biblioteca do sistema libc.so.6");
  }
}

}  // namespace
