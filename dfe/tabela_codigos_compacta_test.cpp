// dfe/tabela_codigos_compacta_test.cpp — a compact code table answers every lookup as the
// string_view table of the same rows: writing, both readings (their messages included), the
// rows, the type name; for tables in value order, out of order, with repeated values and codes,
// empty codes and accented ones, a selection, the view of a table and the shared CST tables.
#include "dfe/tabela_codigos_compacta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "dfe/internal/conversao_tabelas.h"
#include "foundation/base.h"

namespace orvo::dfe::compacta {
namespace {

enum class TCor : std::uint8_t { corNenhuma, corAzul, corVerde, corAcai };

constexpr auto kFonteCores = [] {
  return TabelaDeCodigos<TCor>("TCor", {
      {TCor::corNenhuma, "", "SEM COR"},
      {TCor::corAzul, "A", "AZUL"},
      {TCor::corVerde, "v", "VERDE"},
      {TCor::corAcai, "Ç1", "AÇAÍ"},
  });
};
constexpr auto kFonteAntigas = [] {
  return TabelaDeCodigos<TCor>("TCor", {
      {TCor::corVerde, "1"},
      {TCor::corAzul, "2", "AZUL"},
      {TCor::corVerde, "3", "VERDE ANTIGO"},
      {TCor::corAzul, "x"},
      {TCor::corAcai, "X", "de novo"},
  });
};
constexpr auto kFonteUmaLinhaVazia = [] { return TabelaDeCodigos<TCor>("", {{TCor::corAzul, ""}}); };

constexpr auto kCores = TabelaCompacta(kFonteCores);
constexpr auto kAntigas = TabelaCompacta(kFonteAntigas);
constexpr auto kVazia = TabelaCompacta(kFonteUmaLinhaVazia);
// A selection is made of a compact table's rows as of the rows it was made from.
constexpr bool SemVerde(TCor v) { return v != TCor::corVerde; }
constexpr auto kSemVerde = TabelaCompacta([] { return kCores.Expandida().Selecao<3>(SemVerde); });

// The texts each reading is tried with: every code, its other cases, the empty text and some
// near misses.
template <class Tabela>
std::vector<std::string> TextosDeProva(const Tabela& tabela) {
  std::vector<std::string> textos = {"", " ", "A ", " A", "ç1", "Ç1", "Ç", "zz", "AZUL", "1", "3 "};
  for (const auto& linha : tabela.Linhas()) {
    std::string codigo(linha.codigo), maiusculo, minusculo;
    for (unsigned char c : codigo) {
      maiusculo += static_cast<char>(std::toupper(c));
      minusculo += static_cast<char>(std::tolower(c));
    }
    textos.insert(textos.end(), {codigo, maiusculo, minusculo, codigo + "x"});
  }
  return textos;
}

// The strict reading's value, or the text of what it raised.
template <class Tabela>
std::string LeituraEstrita(const Tabela& tabela, const std::string& texto) {
  try {
    return std::to_string(static_cast<int>(tabela.Valor(texto)));
  } catch (const foundation::EOrvoConversaoEnumeradoException& e) {
    return std::string("erro: ") + e.what();
  }
}

template <class Fonte, class Compacta>
void ConfereMesmasRespostas(const char* nome, const Fonte& fonte, const Compacta& compacta) {
  SCOPED_TRACE(nome);
  EXPECT_EQ(compacta.Tipo(), fonte.Tipo());
  EXPECT_EQ(compacta.EmOrdem(), fonte.EmOrdem());
  ASSERT_EQ(compacta.Linhas().size(), fonte.Linhas().size());
  std::size_t i = 0;
  for (const auto& linha : compacta.Linhas()) {
    EXPECT_EQ(linha.valor, fonte.Linhas()[i].valor) << i;
    EXPECT_EQ(linha.codigo, fonte.Linhas()[i].codigo) << i;
    EXPECT_EQ(linha.descricao, fonte.Linhas()[i].descricao) << i;
    ++i;
  }
  using E = std::remove_cvref_t<decltype(fonte.Linhas()[0].valor)>;
  int maior = 0;
  for (const auto& linha : fonte.Linhas()) maior = std::max(maior, static_cast<int>(linha.valor));
  for (int ordinal = 0; ordinal <= maior + 2; ++ordinal) {
    const auto valor = static_cast<E>(ordinal);
    EXPECT_EQ(compacta.Codigo(valor), fonte.Codigo(valor)) << ordinal;
    EXPECT_EQ(compacta.Descricao(valor), fonte.Descricao(valor)) << ordinal;
  }
  for (const std::string& texto : TextosDeProva(fonte)) {
    EXPECT_EQ(LeituraEstrita(compacta, texto), LeituraEstrita(fonte, texto)) << '"' << texto << '"';
    bool ok_fonte = false, ok_compacta = true;
    const E valor_fonte = fonte.Valor(ok_fonte, texto);
    ok_compacta = !ok_fonte;
    EXPECT_EQ(compacta.Valor(ok_compacta, texto), valor_fonte) << '"' << texto << '"';
    EXPECT_EQ(ok_compacta, ok_fonte) << '"' << texto << '"';
  }
}

TEST(TabelaCompacta, AnswersEveryLookupAsTheTableOfTheSameRows) {
  ConfereMesmasRespostas("em ordem", kFonteCores(), kCores);
  ConfereMesmasRespostas("fora de ordem, valores e códigos repetidos", kFonteAntigas(), kAntigas);
  ConfereMesmasRespostas("um código vazio, sem nome de tipo", kFonteUmaLinhaVazia(), kVazia);
  // Seen through its view, as a unit that cannot name the table's type sees it.
  ConfereMesmasRespostas("vista", kFonteAntigas(), kAntigas.Vista());
  ConfereMesmasRespostas("seleção", kFonteCores().Selecao<3>(SemVerde), kSemVerde);
}

TEST(TabelaCompacta, TheSharedCSTTablesAnswerAsTheirRowsDo) {
  using namespace tabelas;
  ConfereMesmasRespostas("CST", TabelaCSTIcms<&TEntradaCSTIcms::texto>(), kCSTIcms);
  ConfereMesmasRespostas("CST tag", TabelaCSTIcms<&TEntradaCSTIcms::tag>(), kCSTIcmsTag);
  ConfereMesmasRespostas("CST antiga", TabelaCSTIcms<&TEntradaCSTIcms::texto>().Selecao<26>(CSTIcmsAntigo), kCSTIcmsAntiga);
  ConfereMesmasRespostas("CST tag antiga", TabelaCSTIcms<&TEntradaCSTIcms::tag>().Selecao<26>(CSTIcmsAntigo),
                         kCSTIcmsTagAntiga);
}

// The table is constant data without pointers: its texts lie inside it, so a copy of its bytes
// answers as the table does.
TEST(TabelaCompacta, HoldsItsTextsInsideItself) {
  using Compacta = std::remove_cvref_t<decltype(kCores)>;
  static_assert(std::is_trivially_copyable_v<Compacta>);
  alignas(Compacta) unsigned char bytes[sizeof(Compacta)];
  std::memcpy(bytes, &kCores, sizeof(Compacta));
  const auto& copia = *reinterpret_cast<const Compacta*>(bytes);
  EXPECT_EQ(copia.Codigo(TCor::corAcai), "Ç1");
  EXPECT_EQ(copia.Descricao(TCor::corVerde), "VERDE");
  EXPECT_NE(static_cast<const void*>(copia.Linhas()[3].codigo.data()), static_cast<const void*>(kCores.Linhas()[3].codigo.data()));
}

}  // namespace
}  // namespace orvo::dfe::compacta
