#include "tef/tef_arquivo.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tef/troca_arquivos.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

// The pauses of the file exchange with a payment manager (a second or two between its steps) on
// the host's clock end at a stop of the program, as its waits for the manager's files do.
TEST(TTrocaDeArquivos, APauseEndsAtAStop) {
  TTrocaDeArquivos troca;
  orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(100));
  ASSERT_TRUE(parada.Valido());
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_FALSE(troca.Dormir(5000));
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
  // An injected pause reports the stop as well; a pause that runs whole reports so.
  troca.Config.Dormir = [](int) {};
  EXPECT_FALSE(troca.Dormir(10));
}

TEST(TTrocaDeArquivos, APauseWithoutAStopRunsWhole) {
  TTrocaDeArquivos troca;
  EXPECT_TRUE(troca.Dormir(1));
  troca.Config.Dormir = [](int) {};
  EXPECT_TRUE(troca.Dormir(10));
}

TEST(MontarChaveDeCampo, FillsTheIdentifierAndCutsTheSequence) {
  struct { int64_t id, seq; const char* chave; } casos[] = {
      {12, 34, "012-034"}, {5678, 1, "5678-001"}, {3, 2024, "003-202"}, {7, 2, "007-002"},
      {1234, 0, "1234-000"}, {29, 1500, "029-150"}, {0, 0, "000-000"}, {999, 999, "999-999"},
  };
  for (const auto& c : casos) EXPECT_EQ(MontarChaveDeCampo(c.id, c.seq), c.chave) << c.id << "/" << c.seq;
}

TEST(TOrvoTEFArquivo, MoneyIsWrittenAsCentsAndReadWithoutSeparators) {
  struct { double valor; const char* texto; } escritos[] = {
      {0.07, "007"}, {3.40, "340"}, {0.125, "013"}, {12.50, "1250"}, {0.05, "005"},
  };
  for (const auto& c : escritos) {
    TOrvoTEFArquivo arq;
    foundation::TOrvoInformacao info;
    info.SetAsFloat(c.valor);
    arq.GravaInformacao(3, 0, info);
    EXPECT_EQ(arq.LeInformacao(3, 0).AsString(), c.texto) << c.valor;
  }
  // Zero is written empty, so the line goes away.
  TOrvoTEFArquivo arq;
  arq.GravaInformacao(3, 0, "100");
  foundation::TOrvoInformacao zero;
  zero.SetAsFloat(0);
  arq.GravaInformacao(3, 0, zero);
  EXPECT_EQ(arq.Count(), 0);

  struct { const char* texto; double valor; } lidos[] = {
      {"2,75", 2.75}, {"275", 2.75}, {"2.5", 0.25}, {"1,50", 1.5}, {"1.50", 1.5}, {"150", 1.5}, {"1.5", 0.15},
      {"abc", 0},
  };
  for (const auto& c : lidos) {
    TOrvoTEFArquivo a;
    a.GravaInformacao(3, 0, c.texto);
    EXPECT_DOUBLE_EQ(a.LeInformacao(3, 0).AsFloat(), c.valor) << c.texto;
  }
}

TEST(TOrvoTEFArquivo, StoringAndReadingLines) {
  TOrvoTEFArquivo arq;
  arq.GravaInformacao(999, 999, "0");
  arq.GravaInformacao(1, 0, "123");
  arq.GravaInformacao(0, 0, "CRT");
  arq.GravaInformacao(1, 0, "124");  // replaces the line of the same key
  ASSERT_EQ(arq.Count(), 3);
  EXPECT_EQ(arq.Conteudo().Text(), "000-000 = CRT\r\n001-000 = 124\r\n999-999 = 0\r\n");

  // A missing key reads one blank: as text " ", as numbers and dates 0.
  EXPECT_EQ(arq.LeInformacao(40, 0).AsString(), " ");
  EXPECT_EQ(arq.LeInformacao(40, 0).AsInteger(), 0);
  EXPECT_EQ(arq.LeInformacao(40, 0).AsFloat(), 0);
  EXPECT_EQ(arq.LeInformacao(40, 0).AsDate(), 0);

  // An empty value removes the line; under a missing key it changes nothing.
  arq.GravaInformacao(1, 0, "");
  arq.GravaInformacao(77, 0, "");
  EXPECT_EQ(arq.Conteudo().Text(), "000-000 = CRT\r\n999-999 = 0\r\n");

  // AchaLinha is an exact prefix "key = ": the case of a text key counts.
  arq.GravaInformacao("abc-001", "x");
  EXPECT_GE(arq.AchaLinha("abc-001"), 0);
  EXPECT_EQ(arq.AchaLinha("ABC-001"), -1);
  EXPECT_EQ(arq.AchaLinha("000-00"), -1);
}

TEST(TOrvoTEFLinha, ParsesKeyAndValue) {
  struct { const char* linha; int id; int seq; const char* valor; const char* chave; } casos[] = {
      {"029-012 = texto livre", 29, 12, "texto livre", "029-012"},
      {"001-000 =", 1, 0, "", "001-000"},
      {"1000-002 = x", 1000, 2, "x", "1000-002"},
      {"sem chave", 0, 0, "", ""},
      {"XYZ = 5", 0, 0, "5", "XYZ"},
  };
  for (const auto& c : casos) {
    TOrvoTEFLinha l;
    l.SetLinha(c.linha);
    EXPECT_EQ(l.Identificacao(), c.id) << c.linha;
    EXPECT_EQ(l.Sequencia(), c.seq) << c.linha;
    EXPECT_EQ(l.Informacao().AsString(), c.valor) << c.linha;
    EXPECT_EQ(l.Chave(), c.chave) << c.linha;
    EXPECT_EQ(l.Linha(), c.linha) << c.linha;
  }
}

TEST(TOrvoTEFArquivo, FilesAreSortedWindows1252AndCaseDuplicatesDropped) {
  testing::TempDir dir;
  const auto arquivo = dir.path() / "intpos.001";
  testing::WriteFileBytes(arquivo, "999-999 = 0\r\n040-000 = Administradora\xe7\r\n000-000 = CRT\r\n"
                                   "abc-000 = X\r\nABC-000 = x\r\n001-000 = 7\r\n");
  TOrvoTEFArquivo arq;
  arq.LeArquivo(arquivo.string());
  EXPECT_EQ(arq.Conteudo().Text(),
            "000-000 = CRT\r\n001-000 = 7\r\n040-000 = Administradoraç\r\n999-999 = 0\r\nabc-000 = X\r\n");
  EXPECT_EQ(arq.Linha(2).Identificacao(), 40);
  EXPECT_EQ(arq.LeInformacao(40, 0).AsString(), "Administradoraç");

  const auto copia = dir.path() / "copia.001";
  arq.GravarArquivo(copia.string(), true);
  EXPECT_EQ(testing::ReadFileBytes(copia),
            "000-000 = CRT\r\n001-000 = 7\r\n040-000 = Administradora\xe7\r\n999-999 = 0\r\nabc-000 = X\r\n");

  // An empty content leaves an existing file as it was.
  TOrvoTEFArquivo vazio;
  vazio.GravarArquivo(copia.string());
  EXPECT_EQ(testing::ReadFileBytes(copia).substr(0, 13), "000-000 = CRT");

  TOrvoTEFArquivo faltando;
  faltando.GravaInformacao(1, 0, "1");
  const std::string nome = (dir.path() / "nada.001").string();
  try {
    faltando.LeArquivo(nome);
    FAIL() << "a missing file was read";
  } catch (const EOrvoTEFArquivo& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo: " + nome + " não encontrado");
  }
  EXPECT_EQ(faltando.Count(), 0);
}

TEST(TOrvoTEFParametros, NamesArePlainDecimalCodes) {
  TOrvoTEFParametros p;
  p.SetValueInfo(3, "abc");
  p.Add("003=outro");
  EXPECT_EQ(p.ValueInfo(3), "abc");
  EXPECT_EQ(p.Values("3"), "abc");
  p.SetValueInfo(3, "");
  EXPECT_EQ(p.ValueInfo(3), "");
  EXPECT_EQ(p.Values("003"), "outro");
}

}  // namespace
}  // namespace orvo::tef
