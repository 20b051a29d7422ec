// platform/dynlib/trampolins_test.cpp
#ifdef ORVO_TRAMPOLINS_TESTE
#include "platform/dynlib/trampolins.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The test library's functions (platform/dynlib/trampolins_biblioteca_teste.c), which this test
// program is not linked with: each is a trampoline of the library orvo_dynlib_trampolins_teste.
extern "C" {
struct orvo_teste_grande {
  long a, b, c, d;
  double e;
};
long orvo_teste_inteiros(long a, long b, long c, long d, long e, long f, long g, long h);
double orvo_teste_reais(double a, double b, double c, double d, double e, double f, double g, double h, double i,
                        double j);
double orvo_teste_variadica(int quantos, ...);
orvo_teste_grande orvo_teste_estrutura(long base, double real);
int orvo_teste_concorrente(int valor);
int orvo_teste_ausente_da_biblioteca(int valor);
int orvo_teste_de_biblioteca_ausente(int valor);
extern orvo::dynlib::DescritorTrampolins orvo_desc_TESTE;
}

namespace {

TEST(Trampolins, TheLibraryOpensAtTheFirstCallAndEveryArgumentArrives) {
  ASSERT_FALSE(orvo::dynlib::Aberta(orvo_desc_TESTE)) << "nothing may call the test library before this test";
  // Integers beyond the six argument registers go on the stack.
  EXPECT_EQ(orvo_teste_inteiros(1, 2, 3, 4, 5, 6, 7, 8), 1 + 4 + 9 + 16 + 25 + 36 + 49 + 64);
  EXPECT_TRUE(orvo::dynlib::Aberta(orvo_desc_TESTE));
  EXPECT_EQ(orvo_teste_inteiros(1, 1, 1, 1, 1, 1, 1, -1), 1 + 2 + 3 + 4 + 5 + 6 + 7 - 8);
  // Reals beyond the eight vector registers go on the stack; the first call of each function
  // takes the opening path, so each function's first call is checked here.
  EXPECT_DOUBLE_EQ(orvo_teste_reais(1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5), 45 + 5);
  // A variadic call: the count of vector registers travels in %rax.
  EXPECT_DOUBLE_EQ(orvo_teste_variadica(5, 1, 0.25, 2, 0.5, 3), 6.75);
  EXPECT_DOUBLE_EQ(orvo_teste_variadica(0), 0.0);
  // A structure returned through the memory whose address is the hidden first argument.
  const orvo_teste_grande g = orvo_teste_estrutura(10, 1.5);
  EXPECT_EQ(g.a, 10);
  EXPECT_EQ(g.d, 13);
  EXPECT_DOUBLE_EQ(g.e, 3.0);
  // The library was opened as the loader would have opened it: its functions visible by name.
  EXPECT_NE(::dlsym(RTLD_DEFAULT, "orvo_teste_reais"), nullptr);
}

TEST(Trampolins, ThreadsCallingAFunctionForTheFirstTimeTogetherAllReachIt) {
  std::atomic<bool> largada{false};
  std::vector<int> resultados(16, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&, t] {
      while (!largada.load()) std::this_thread::yield();
      resultados[t] = orvo_teste_concorrente(t);
    });
  largada = true;
  for (auto& t : threads) t.join();
  for (int t = 0; t < 16; ++t) EXPECT_EQ(resultados[t], 3 * t);
}

TEST(TrampolinsDeathTest, AMissingLibraryOrFunctionEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(orvo_teste_de_biblioteca_ausente(1),
               "Biblioteca do sistema não disponível: liborvo-ausente-teste.so.7");
  EXPECT_DEATH(orvo_teste_ausente_da_biblioteca(1),
               "Função orvo_teste_ausente_da_biblioteca não encontrada na biblioteca do sistema .*"
               "liborvo_dynlib_biblioteca_teste.so");
}

}  // namespace
#endif
