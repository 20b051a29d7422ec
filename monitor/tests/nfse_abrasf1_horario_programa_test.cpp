// The NFS-e cities of the local homologation service that take ABRASF 1.00 batches (Ginfes,
// ISSFortaleza, SpeedGov) stamp their notes in Brasília time, as the tax authorities of the
// country do, whatever zone the machine running the service is kept in: the guide's RPS of each
// city sent through the monitor program, with the service kept in UTC.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h"
#include "nfse/providers/speedgov/cidade_speedgov_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

struct CidadeAbrasf1DoGuia {
  const char* nome;
  std::string codigo_ibge;
  const char* formulario;
};

class HorarioDasCidadesAbrasf1 : public LoteAbrasf1NaHomologacao,
                                 public ::testing::WithParamInterface<CidadeAbrasf1DoGuia> {
 protected:
  // The service runs in UTC, as on a server or in a container.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) zona_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    Iniciar(GetParam().codigo_ibge);
  }
  void TearDown() override {
    LoteAbrasf1NaHomologacao::TearDown();
    if (zona_) setenv("TZ", zona_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> zona_;
};

// The seconds from a "yyyy-mm-ddThh:nn:ss" of Brasília to the moment in Brasília (UTC-3).
long SegundosAteAgoraEmBrasilia(const std::string& data) {
  std::tm tm{};
  if (std::sscanf(data.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec) != 6)
    return 1L << 30;
  tm.tm_mon -= 1;
  tm.tm_year -= 1900;
  return static_cast<long>(std::time(nullptr) - 3 * 3600 - timegm(&tm));
}

TEST_P(HorarioDasCidadesAbrasf1, TheNoteIsStampedInBrasiliaTime) {
  const std::string resposta = Enviar(GetParam().formulario);
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << servico.Saida();
  const std::string nota = ReadFileBytes(monitor / Valor(resposta, "Arquivo"));
  std::smatch emissao;
  ASSERT_TRUE(std::regex_search(nota, emissao, std::regex("DataEmissao>([^<]+)<"))) << nota;
  EXPECT_LE(std::abs(SegundosAteAgoraEmBrasilia(emissao.str(1))), 600) << emissao.str(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cidades, HorarioDasCidadesAbrasf1,
    ::testing::Values(CidadeAbrasf1DoGuia{"Ginfes", nfse::teste::CidadeGinfes::kCodigoIBGE, "nfse-ginfes.ini"},
                      CidadeAbrasf1DoGuia{"ISSFortaleza", nfse::teste::CidadeFortaleza::kCodigoIBGE,
                                          "nfse-fortaleza.ini"},
                      CidadeAbrasf1DoGuia{"SpeedGov", nfse::teste::CidadeSpeedGov::kCodigoIBGE, "nfse-speedgov.ini"}),
    [](const ::testing::TestParamInfo<CidadeAbrasf1DoGuia>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
