#include "monitor/nfe/produtos_anp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

// Every row of the agency's published table gives its description exactly.
TEST(DescricaoProdutoANP, EveryPublishedRowGivesItsDescription) {
  const auto arquivo = orvo::testing::SharedDataDir() / "anp" / "produtos_anp.csv";
  std::ifstream csv(arquivo);
  ASSERT_TRUE(csv.good()) << "not found: " << arquivo;
  std::string linha;
  std::getline(csv, linha);
  ASSERT_EQ(linha, "codigo;descricao");
  int linhas = 0;
  while (std::getline(csv, linha)) {
    const size_t sep = linha.find(';');
    ASSERT_NE(sep, std::string::npos) << linha;
    EXPECT_EQ(DescricaoProdutoANP(linha.substr(0, sep)), linha.substr(sep + 1)) << linha;
    ++linhas;
  }
  EXPECT_EQ(linhas, 170);
}

TEST(DescricaoProdutoANP, CodeTrimmedThenComparedExactly) {
  struct {
    const char* codigo;
    const char* descricao;
  } casos[] = {
      {"810201001", "ÁLCOOL METÍLICO"},  // first row
      {"640301001", "VASELINA"},         // last row
      {"210203001", "GLP"},
      {" 210203001 ", "GLP"},
      {"\t210203001\r\n", "GLP"},
      {"550101004", "RESÍDUO DE VÁCUO DE ALTO TEOR DE ENXOGRE"},
      {"420104001", "ÓLEO DIESEL AUTOMOTIVO ESPECIAL - ENXOFRE 200 PPM"},
      {"0", ""},
      {"", ""},
      {"999999999", ""},
      {"0210203001", ""},
      {"210.203.001", ""},
      {"210203001x", ""},
      {"2102 03001", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(DescricaoProdutoANP(c.codigo), c.descricao) << "[" << c.codigo << "]";
}

}  // namespace
}  // namespace orvo::monitor
