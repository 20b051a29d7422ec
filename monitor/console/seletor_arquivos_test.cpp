// monitor/console/seletor_arquivos_test.cpp
#include "monitor/console/seletor_arquivos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;

TEST(SeletorArquivos, MasksIgnoreCase) {
  struct {
    const char *nome, *mascara;
    bool combina;
  } casos[] = {{"35-nfe.xml", "*-nfe.XML", true}, {"35-nfe.xml.bak", "*-nfe.XML", false}, {"CFe1.XML", "CFe*.XML", true},
               {"a.pfx", "*.*", true},           {"abc", "a?c", true},                  {"abc", "a?", false}};
  for (const auto& c : casos) EXPECT_EQ(CombinaMascara(c.nome, c.mascara), c.combina) << c.nome << " " << c.mascara;
}

// Only the allowed folders are listed; "..", links and absolute names that lead out are refused.
TEST(SeletorArquivos, ListsOnlyInsideTheAllowedFolders) {
  orvo::testing::TempDir dir;
  fs::create_directories(dir / "programa" / "NFs");
  fs::create_directories(dir / "fora");
  orvo::testing::WriteFileBytes(dir / "programa" / "NFs" / "35-nfe.xml", "<a/>");
  orvo::testing::WriteFileBytes(dir / "programa" / "notas.txt", "x");
  orvo::testing::WriteFileBytes(dir / "fora" / "segredo.txt", "x");
  fs::create_directory_symlink(dir / "fora", dir / "programa" / "atalho");
  const std::vector<std::string> permitidas = {(dir / "programa").string()};

  auto l = ListarPasta((dir / "programa").string(), "*-nfe.XML", permitidas);
  EXPECT_EQ(l.Pastas, (std::vector<std::string>{"NFs", "atalho"}));
  EXPECT_TRUE(l.Arquivos.empty());
  EXPECT_EQ(l.Acima, "");  // the parent is not allowed
  l = ListarPasta((dir / "programa" / "NFs").string(), "*-nfe.XML", permitidas);
  EXPECT_EQ(l.Arquivos, std::vector<std::string>{"35-nfe.xml"});
  EXPECT_EQ(l.Acima, (dir / "programa").string());

  for (const fs::path& p : {dir / "programa" / ".." / "fora", dir / "programa" / "atalho", dir / "fora",
                            dir / "programa" / "NFs" / ".." / ".." / "fora", fs::path("/etc")}) {
    try {
      ListarPasta(p.string(), "", permitidas);
      ADD_FAILURE() << p;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Pasta fora das pastas permitidas") << p;
    }
    EXPECT_FALSE(PastaPermitida((p / "segredo.txt").string(), permitidas)) << p;
  }
  EXPECT_TRUE(PastaPermitida((dir / "programa" / "NFs" / ".." / "notas.txt").string(), permitidas));
}

}  // namespace
}  // namespace orvo::monitor
