#include "monitor/core/comandos_texto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "monitor/core/util_unit.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;

TEST(ConverterEscapesHex, DecodesEveryEscapeAndRestartsAfterEachReplacement) {
  struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"sem escapes, A\\X41 e \\ sozinha", "sem escapes, A\\X41 e \\ sozinha"},
      {"", ""},
      {"linha1\\x0D\\x0Alinha2", "linha1\r\nlinha2"},
      {"\\x4a\\x4A", "JJ"},                 // lower- and upper-case digits
      {"\\x22a\\x22 \\x22b\\x22", "\"a\" \"b\""},  // the same escape several times
      {"Jos\\xE9 \\xe7", "José ç"},          // codes above 127 are characters, not bytes
      {"\\x5Cx41", "A"},                     // an escaped backslash starts a later escape
      {"\\x5Cx5C", "\\"},
  };
  for (const auto& c : casos) EXPECT_EQ(ConverterEscapesHex(c.texto), c.esperado) << c.texto;
  EXPECT_EQ(ConverterEscapesHex(std::string("a\\x00b", 6)), std::string("a\0b", 3));
}

TEST(ConverterEscapesHex, AMalformedOrTruncatedEscapeIsAConversionError) {
  struct {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"fim\\x4", "Escape \"\\x4\" do texto: não é um código hexadecimal de dois dígitos"},
      {"fim\\x", "Escape \"\\x\" do texto: não é um código hexadecimal de dois dígitos"},
      {"\\xG1 depois", "Escape \"\\xG1\" do texto: não é um código hexadecimal de dois dígitos"},
      {"\\x41 e \\x-1", "Escape \"\\x-1\" do texto: não é um código hexadecimal de dois dígitos"},
  };
  for (const auto& c : casos) {
    EXPECT_THROW(ConverterEscapesHex(c.texto), orvo::rtl::EConvertError) << c.texto;
    EXPECT_EQ(ExceptionMessage([&] { ConverterEscapesHex(c.texto); }), c.mensagem) << c.texto;
  }
}

TEST(CodigoDaUF, ExactCapitalLettersOfAState) {
  struct {
    const char* uf;
    int codigo;
  } casos[] = {
      {"AC", 12}, {"TO", 17}, {"SP", 35}, {"DF", 53}, {"sp", 0}, {"Sp", 0}, {"S", 0},
      {"XX", 0},  {"", 0},    {".", 0},   {"C.", 0},  {"SP.", 0}, {".SP", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoDaUF(c.uf), c.codigo) << c.uf;
}

// A program folder whose "MunIBGE" holds the city list of São Paulo state (code 35) from the
// shared IBGE table, in Windows-1252 as the lists ship, and a list of Goiás (52) with a line
// whose code is no number.
class LocalizarCodigoMunicipioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior = PastaDoPrograma();
    DefinirPastaDoPrograma(dir.path().string());
    fs::create_directories(dir / "MunIBGE");
    std::ifstream csv(orvo::testing::SharedDataDir() / "ibge" / "municipios.csv");
    ASSERT_TRUE(csv.good());
    std::string linha, lista;
    std::getline(csv, linha);  // header
    while (std::getline(csv, linha)) {
      std::stringstream campos(linha);
      std::string codigo, nome, lat, lon, capital, uf;
      std::getline(campos, codigo, ',');
      std::getline(campos, nome, ',');
      std::getline(campos, lat, ',');
      std::getline(campos, lon, ',');
      std::getline(campos, capital, ',');
      std::getline(campos, uf, ',');
      if (uf == "35") lista += codigo + " " + nome + "\r\n";
    }
    ASSERT_FALSE(lista.empty());
    orvo::testing::WriteFileBytes(dir / "MunIBGE" / "MunIBGE-UF35.txt", orvo::rtl::Utf8ToCp1252(lista));
    orvo::testing::WriteFileBytes(dir / "MunIBGE" / "MunIBGE-UF52.txt",
                                  orvo::rtl::Utf8ToCp1252("0000000 Cidade Sem C\xC3\xB3" "digo\r\n"
                                                          "52A0050 Abadia de Goi\xC3\xA1s\r\n"
                                                          "5200100 Abadi\xC3\xA2nia\r\n"));
  }
  void TearDown() override { DefinirPastaDoPrograma(anterior); }

  orvo::testing::TempDir dir;
  std::string anterior;
};

TEST_F(LocalizarCodigoMunicipioTest, FirstLineContainingTheNameWithoutRegardToAccentsOrCase) {
  struct {
    const char* cidade;
    const char* uf;
    int32_t codigo;
  } casos[] = {
      {"sao paulo", "SP", 3550308},
      {"SÃO PAULO", "SP", 3550308},
      {"Santos", "SP", 3548500},
      {"Paulo", "SP", 3536604},             // "Paulo de Faria" comes before "São Paulo"
      {"jose do rio", "SP", 3549706},       // "São José do Rio Pardo" before "... Preto"
      {"Abadiania", "GO", 5200100},
      {"Sem Codigo", "GO", 0},              // a line whose code is 0 names no city
      {"", "SP", 0},                        // an empty name is found in no line
      {"", "", 0},
      {"Nenhuma Cidade Assim", "SP", 0},
      {"Santos", "RJ", 0},                  // no list of the state here: the built-in one has none
      {"Niteroi", "RJ", 3303302},           // ... and finds a city it holds
      {"Santos", "sp", 0},                  // letters that name no state
  };
  for (const auto& c : casos) EXPECT_EQ(LocalizarCodigoMunicipio(c.cidade, c.uf), c.codigo) << c.cidade << "/" << c.uf;
}

TEST_F(LocalizarCodigoMunicipioTest, AMatchingLineWhoseCodeIsNoNumberIsAConversionErrorNamingTheLine) {
  const std::string lista = (dir / "MunIBGE" / "MunIBGE-UF52.txt").string();
  EXPECT_EQ(ExceptionMessage([] { LocalizarCodigoMunicipio("Abadia de Goias", "GO"); }),
            lista + ", linha 2: código=\"52A0050\": não é um número inteiro");
  EXPECT_THROW(LocalizarCodigoMunicipio("abadia", "GO"), orvo::rtl::EConvertError);
  // A blank code is no number either, never a 0 that lets the search go on.
  orvo::testing::WriteFileBytes(dir / "MunIBGE" / "MunIBGE-UF52.txt", "        Cidade Sem Codigo\r\n5200100 Cidade\r\n");
  EXPECT_EQ(ExceptionMessage([] { LocalizarCodigoMunicipio("Cidade", "GO"); }),
            lista + ", linha 1: código=\"\": não é um número inteiro");
}

// A program folder without "MunIBGE" finds its cities in the lists built into the program.
TEST_F(LocalizarCodigoMunicipioTest, WithoutTheListFolderTheBuiltInListsAnswer) {
  fs::remove_all(dir / "MunIBGE");
  struct {
    const char* cidade;
    const char* uf;
    int32_t codigo;
  } casos[] = {
      {"Campinas", "SP", 3509502},
      {"Santos", "SP", 3548500},
      {"SÃO PAULO", "SP", 3550308},
      {"Brasília", "DF", 5300108},
      {"Boa Esperança do Norte", "MT", 5101837},  // the newest city of the table
      {"Campinas", "sp", 0},                       // letters that name no state
      {"Campinas", "", 0},
      {"", "SP", 0},
      {"Nenhuma Cidade Assim", "SP", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(LocalizarCodigoMunicipio(c.cidade, c.uf), c.codigo) << c.cidade << "/" << c.uf;
}

// The built-in lists hold every row of the IBGE table, each in its state's list, and nothing
// else: line by line, code and name.
TEST(ListasDeMunicipiosEmbutidas, HoldEveryCityOfTheIbgeTableRowByRow) {
  std::map<std::string, std::vector<std::string>> esperadas;  // list name -> lines
  for (const orvo::testing::MunicipioIBGE& m : orvo::testing::MunicipiosIBGE())
    esperadas["MunIBGE/MunIBGE-UF" + std::to_string(m.cUF) + ".txt"].push_back(std::to_string(m.codigo) + " " + m.nome);
  ASSERT_EQ(esperadas.size(), 27u);
  std::map<std::string, std::vector<std::string>> embutidas;
  for (const std::string_view nome : orvo::resources::ResourceNames()) {
    if (!nome.starts_with("MunIBGE/")) continue;
    // Windows-1252 with CR LF, as the lists of a program folder ship.
    const std::string texto = orvo::rtl::Cp1252ToUtf8(*orvo::resources::FindResource(nome));
    std::vector<std::string>& linhas = embutidas[std::string(nome)];
    for (size_t inicio = 0, fim; (fim = texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
      linhas.push_back(texto.substr(inicio, fim - inicio));
  }
  for (auto* listas : {&esperadas, &embutidas})
    for (auto& [nome, linhas] : *listas) std::sort(linhas.begin(), linhas.end());
  EXPECT_EQ(embutidas, esperadas);
}

}  // namespace
}  // namespace orvo::monitor
