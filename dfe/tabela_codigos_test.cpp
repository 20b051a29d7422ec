// dfe/tabela_codigos_test.cpp — one list of rows serves writing, strict and lenient reading and
// the descriptions, for tables in value order and for tables with repeated or out-of-order values.
#include "dfe/tabela_codigos.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/base.h"

namespace orvo::dfe {
namespace {

enum class TCor : std::uint8_t { corNenhuma, corAzul, corVerde, corAcai };

// In value order: writing indexes the row.
constexpr auto kCores = TabelaDeCodigos<TCor>("TCor", {
    {TCor::corNenhuma, "", "SEM COR"},
    {TCor::corAzul, "A", "AZUL"},
    {TCor::corVerde, "v", "VERDE"},
    {TCor::corAcai, "Ç1", "AÇAÍ"},
});
static_assert(kCores.EmOrdem());

// Out of order, a value with two codes (the later one is written) and a value with no row.
constexpr auto kCoresAntigas = TabelaDeCodigos<TCor>("TCor", {
    {TCor::corVerde, "1"},
    {TCor::corAzul, "2", "AZUL"},
    {TCor::corVerde, "3", "VERDE ANTIGO"},
});
static_assert(!kCoresAntigas.EmOrdem());

TEST(TabelaDeCodigos, WritesTheCodeAndDescriptionOfTheValuesRow) {
  struct {
    TCor valor;
    const char* codigo;
    const char* antigo;
    const char* descricao;
    const char* descricao_antiga;
  } casos[] = {
      {TCor::corNenhuma, "", "", "SEM COR", ""},
      {TCor::corAzul, "A", "2", "AZUL", "AZUL"},
      {TCor::corVerde, "v", "3", "VERDE", "VERDE ANTIGO"},
      {TCor::corAcai, "Ç1", "", "AÇAÍ", ""},
      {static_cast<TCor>(4), "", "", "", ""},
      {static_cast<TCor>(255), "", "", "", ""},
  };
  for (const auto& c : casos) {
    const int ordinal = static_cast<int>(c.valor);
    EXPECT_EQ(kCores.Codigo(c.valor), c.codigo) << ordinal;
    EXPECT_EQ(kCoresAntigas.Codigo(c.valor), c.antigo) << ordinal;
    EXPECT_EQ(kCores.Descricao(c.valor), c.descricao) << ordinal;
    EXPECT_EQ(kCoresAntigas.Descricao(c.valor), c.descricao_antiga) << ordinal;
  }
}

TEST(TabelaDeCodigos, StrictReadingTakesTheExactCodeOrRaisesNamingTheType) {
  struct {
    const char* texto;
    TCor valor;
  } aceitos[] = {{"", TCor::corNenhuma}, {"A", TCor::corAzul}, {"v", TCor::corVerde}, {"Ç1", TCor::corAcai}};
  for (const auto& c : aceitos) EXPECT_EQ(kCores.Valor(c.texto), c.valor) << c.texto;
  // The first row of a code wins.
  EXPECT_EQ(kCoresAntigas.Valor("1"), TCor::corVerde);

  for (const char* texto : {"a", "V", "ç1", " A", "A ", "B", "AZUL"}) {
    try {
      kCores.Valor(texto);
      ADD_FAILURE() << "no exception for \"" << texto << '"';
    } catch (const foundation::EOrvoConversaoEnumeradoException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Valor string inválido para TCor: ") + texto);
    }
  }
  // A table without an empty code refuses the empty text, as a plain component exception too.
  EXPECT_THROW(kCoresAntigas.Valor(""), foundation::EOrvoException);
}

TEST(TabelaDeCodigos, LenientReadingIgnoresCaseTakesTheLastMatchAndNeverRaises) {
  struct {
    const char* texto;
    TCor valor;
    bool ok;
  } casos[] = {
      {"a", TCor::corAzul, true},      {"V", TCor::corVerde, true},      {"ç1", TCor::corAcai, true},
      {"", TCor::corNenhuma, true},    {"B", TCor::corNenhuma, false},   {" A", TCor::corNenhuma, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(kCores.Valor(ok, c.texto), c.valor) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
  // Without a match, the first row's value; the empty text is no code of this table.
  bool ok = true;
  EXPECT_EQ(kCoresAntigas.Valor(ok, ""), TCor::corVerde);
  EXPECT_FALSE(ok);
  EXPECT_EQ(kCoresAntigas.Valor(ok, "2"), TCor::corAzul);
  EXPECT_TRUE(ok);
}

// Case is ignored for letters only: signs that differ from a letter's other case by the
// same bit stay different, and a code is never matched by a text of another length.
TEST(TabelaDeCodigos, LenientReadingFoldsLettersOnly) {
  constexpr auto kSinais = TabelaDeCodigos<TCor>("TCor", {
      {TCor::corNenhuma, "00"},
      {TCor::corAzul, "@1"},
      {TCor::corVerde, "10part"},
      {TCor::corAcai, "[Ç]"},
  });
  struct {
    const char* texto;
    TCor valor;
    bool ok;
  } casos[] = {
      {"@1", TCor::corAzul, true},     {"`1", TCor::corNenhuma, false},   {"10PART", TCor::corVerde, true},
      {"10Part", TCor::corVerde, true}, {"10par", TCor::corNenhuma, false}, {"10partX", TCor::corNenhuma, false},
      {"[ç]", TCor::corAcai, true},    {"{Ç}", TCor::corNenhuma, false},  {"0", TCor::corNenhuma, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(kSinais.Valor(ok, c.texto), c.valor) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
}

TEST(TabelaDeCodigos, LenientReadingPrefersTheLastOfTwoEqualCodes) {
  constexpr auto kRepetida = TabelaDeCodigos<TCor>("TCor", {
      {TCor::corAzul, "x"},
      {TCor::corVerde, "X"},
  });
  bool ok = false;
  EXPECT_EQ(kRepetida.Valor(ok, "x"), TCor::corVerde);
  EXPECT_TRUE(ok);
  EXPECT_EQ(kRepetida.Valor("x"), TCor::corAzul);
}

TEST(TabelaDeCodigos, SelectionKeepsTheRowsOfTheAcceptedValuesInOrder) {
  constexpr auto kSemVerde = kCores.Selecao<3>([](TCor valor) { return valor != TCor::corVerde; });
  static_assert(!kSemVerde.EmOrdem());
  EXPECT_EQ(kSemVerde.Tipo(), "TCor");
  EXPECT_EQ(kSemVerde.Codigo(TCor::corAcai), "Ç1");
  EXPECT_EQ(kSemVerde.Codigo(TCor::corVerde), "");
  bool ok = true;
  EXPECT_EQ(kSemVerde.Valor(ok, "v"), TCor::corNenhuma);
  EXPECT_FALSE(ok);
  EXPECT_THROW(kSemVerde.Valor("v"), foundation::EOrvoConversaoEnumeradoException);
}

// The converters a conversion unit makes from a table, one line an enumeration.
ORVO_CONVERSAO_LENIENTE(kCoresAntigas, CorAntigaParaCodigo, CodigoParaCorAntiga)
ORVO_CONVERSAO_ESTRITA(kCores, CorParaTexto, TextoParaCor)

TEST(TabelaDeCodigos, ConvertersOfATableReadAndWriteItsRows) {
  static_assert(std::is_same_v<decltype(&CodigoParaCorAntiga), TCor (*)(bool&, std::string_view)>);
  static_assert(std::is_same_v<decltype(&TextoParaCor), TCor (*)(std::string_view)>);
  EXPECT_EQ(CorAntigaParaCodigo(TCor::corVerde), "3");
  EXPECT_EQ(CorParaTexto(TCor::corAcai), "Ç1");
  bool ok = false;
  EXPECT_EQ(CodigoParaCorAntiga(ok, "2"), TCor::corAzul);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoParaCorAntiga(ok, "9"), TCor::corVerde);  // the first row's value
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaCor("v"), TCor::corVerde);
  EXPECT_THROW(TextoParaCor("V"), foundation::EOrvoConversaoEnumeradoException);
}

}  // namespace
}  // namespace orvo::dfe
