// The PayGo network table: the built-in rows, lookups by code and by PayGo Web name, a table of
// the user's own beside the program and the reloading when its name changes.
#include "tef/paygo_redes.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// A table with no file of its own: the built-in rows.
TOrvoTEFPayGoTabelaRedes TabelaEmbutida(const TempDir& dir) {
  return TOrvoTEFPayGoTabelaRedes((dir.path() / "nenhum" / "RedesPayGo.txt").string());
}

TEST(TabelaRedesPayGo, BuiltInRowsInTheirOrder) {
  TempDir dir;
  auto tabela = TabelaEmbutida(dir);
  tabela.Load();
  const std::vector<int> codigos = {
      0,  1,  4,  6,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 43, 44,
      45, 46, 47, 48, 49, 50, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70,
      71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94,
      95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 116, 112};
  ASSERT_EQ(tabela.Count(), 96);
  std::vector<int> lidos;
  int sem_pgweb = 0, com_sat = 0;
  for (int i = 0; i < tabela.Count(); ++i) {
    lidos.push_back(tabela.Objects(i).Codigo);
    sem_pgweb += tabela.Objects(i).NomePGWeb.empty();
    com_sat += tabela.Objects(i).CodSATCFe != 999;
  }
  EXPECT_EQ(lidos, codigos);
  EXPECT_EQ(sem_pgweb, 38);
  EXPECT_EQ(com_sat, 9);
  EXPECT_EQ(tabela.Objects(95).NomeTrad, "PIX SICOOB");
  EXPECT_THROW(tabela.Objects(96), std::out_of_range);
}

TEST(TabelaRedesPayGo, LookupsOfTheBuiltInRows) {
  TempDir dir;
  auto tabela = TabelaEmbutida(dir);
  struct Caso {
    const char* consulta;
    int codigo;  // by code, or -1 for a lookup by PayGo Web name
    int achado;  // -1: none
    const char* nome;
    const char* pgweb;
    int sat;
  } casos[] = {
      {"", 44, 44, "VISANET", "CIELO", 12},
      {"", 116, 116, "CIELO CONECTA", "CIELO CONECTA", 999},
      {"", 112, 112, "PIX ITAU", "PIX ITAU", 999},
      {"", 24, -1, "", "", 0},
      {"", 66, 66, "SAFRA", "SAFRAPAY", 5},
      {" rede ", -1, 52, "REDECARD", "REDE", 25},
      {"", -1, 0, "VISANET", "", 12},
      {"cielo", -1, 44, "VISANET", "CIELO", 12},
      {"BaneseCard", -1, 106, "BCARD", "BANESECARD", 999},
      {"NINGUEM", -1, -1, "", "", 0},
  };
  for (const auto& c : casos) {
    const TOrvoTEFPayGoRede* r = c.codigo >= 0 ? tabela.Find(c.codigo) : tabela.FindPGWeb(c.consulta);
    SCOPED_TRACE(std::string(c.consulta) + "/" + std::to_string(c.codigo));
    if (c.achado < 0) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Codigo, c.achado);
    EXPECT_EQ(r->NomeTrad, c.nome);
    EXPECT_EQ(r->NomePGWeb, c.pgweb);
    EXPECT_EQ(r->CodSATCFe, c.sat);
  }
}

TEST(TabelaRedesPayGo, AFileOfTheUsersOwnReplacesEveryRow) {
  TempDir dir;
  const auto arquivo = dir.path() / "RedesPayGo.txt";
  WriteFileBytes(arquivo,
                 "#minha tabela\r\n"
                 "044|MINHAREDE|MINHA|7| 01.234.567/0001-89 \r\n"
                 "200|SEMSAT|OUTRA|\r\n"
                 "x|NAO NUMERO|Z|1|\r\n"
                 "\r\n"
                 "300|CURTA\r\n");
  TOrvoTEFPayGoTabelaRedes tabela(arquivo.string());
  ASSERT_EQ(tabela.Find(0), nullptr);  // no built-in row is left
  EXPECT_EQ(tabela.Count(), 2);
  const auto* r = tabela.Find(44);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->NomeTrad, "MINHAREDE");
  EXPECT_EQ(r->CodSATCFe, 7);
  EXPECT_EQ(r->CNPJ, " 01.234.567/0001-89 ");  // as written
  const auto* sem_sat = tabela.Find(200);
  ASSERT_NE(sem_sat, nullptr);
  EXPECT_EQ(sem_sat->CodSATCFe, 999);
  EXPECT_EQ(sem_sat->CNPJ, "");

  // Another name: the next lookup reads the other file; a name of no file is refused and the
  // table keeps its rows.
  const auto outro = dir.path() / "outra.txt";
  WriteFileBytes(outro, "044|OUTRAREDE||012|\r\n");
  tabela.SetFileName(outro.string());
  ASSERT_NE(tabela.Find(44), nullptr);
  EXPECT_EQ(tabela.Find(44)->NomeTrad, "OUTRAREDE");
  const std::string falta = (dir.path() / "falta.txt").string();
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { tabela.SetFileName(falta); }),
            "Arquivo: " + falta + " não encontrado");
  EXPECT_EQ(tabela.FileName(), outro.string());

  // A file removed after it was named: the built-in rows.
  std::filesystem::remove(outro);
  tabela.Load();
  EXPECT_EQ(tabela.Find(44)->NomeTrad, "VISANET");
}

TEST(TabelaRedesPayGo, AMissingBuiltInTextLeavesTheTableToBeReadAgain) {
  TempDir dir;
  TOrvoTEFPayGoTabelaRedes tabela((dir.path() / "RedesPayGo.txt").string(), "NaoExiste");
  EXPECT_THROW(tabela.Find(44), std::exception);
  // The file appears: the next lookup reads it.
  WriteFileBytes(dir.path() / "RedesPayGo.txt", "044|DEPOIS||12|\r\n");
  ASSERT_NE(tabela.Find(44), nullptr);
  EXPECT_EQ(tabela.Find(44)->NomeTrad, "DEPOIS");
}

}  // namespace
}  // namespace orvo::tef
