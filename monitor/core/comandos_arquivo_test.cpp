#include "monitor/core/comandos_arquivo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

// The wait for a file the point-of-sale program writes, on a clock of the test's own: each sleep
// moves the clock by what it was asked, and the file appears when the clock reaches its moment.
// No real time passes.
TEST(EsperarTextoDoArquivo, LooksEveryTenthOfASecondUntilItsDeadline) {
  struct {
    const char* segundos;
    int aparece_ms;  // when the file is written; -1: never
    bool achado;
    int espera_ms;  // the time waited
  } casos[] = {
      {"5", 2000, true, 2000},
      {"5", 0, true, 0},
      {"5", -1, false, 5100},
      {"5", 5000, true, 5000},   // found at its deadline still
      {"", 700, true, 700},
      {"0", -1, false, 100},
  };
  for (const auto& c : casos) {
    orvo::testing::TempDir dir;
    const std::string arquivo = (dir / "resposta.txt").string();
    const rtl::TDateTime inicio = rtl::EncodeDateTime(2025, 3, 1, 10, 0, 0, 0);
    int agora_ms = 0;
    const rtl::TLocalClock anterior = rtl::SetLocalClock([&] { return rtl::IncMilliSecond(inicio, agora_ms); });
    std::vector<int> sonos;
    const auto aparecer = [&] {
      if (c.aparece_ms >= 0 && agora_ms >= c.aparece_ms && !ArquivoExiste(arquivo))
        orvo::testing::WriteFileBytes(arquivo, "linha 1\r\nlinha 2\r\n");
    };
    aparecer();
    std::string texto;
    const bool achado = EsperarTextoDoArquivo(arquivo, c.segundos, texto, [&](int ms) {
      sonos.push_back(ms);
      agora_ms += ms;
      aparecer();
    });
    rtl::SetLocalClock(anterior);
    EXPECT_EQ(achado, c.achado) << c.segundos << " " << c.aparece_ms;
    EXPECT_EQ(texto, c.achado ? "linha 1\r\nlinha 2\r\n" : "") << c.segundos << " " << c.aparece_ms;
    EXPECT_EQ(agora_ms, c.espera_ms) << c.segundos << " " << c.aparece_ms;
    for (int ms : sonos) EXPECT_EQ(ms, 100);
  }
  // A wait that is no number is refused before any wait, naming the parameter.
  std::string texto;
  EXPECT_EQ(orvo::testing::ExceptionMessage(
                [&] { EsperarTextoDoArquivo("/nao/existe.txt", "x", texto, [](int) { FAIL() << "waited"; }); }),
            "Parâmetro 2 (segundos)=\"x\": não é um número inteiro");
}

}  // namespace
}  // namespace orvo::monitor
