// platform/rtl/codigo_confiavel_test.cpp
#include "platform/rtl/codigo_confiavel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orvo::rtl {
namespace {

namespace fs = std::filesystem;

class CodigoConfiavel : public ::testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/orvo-codigo-XXXXXX";
    dir = mkdtemp(modelo);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path Arquivo(const fs::path& pasta, const std::string& nome, fs::perms modo) {
    fs::create_directories(pasta);
    const fs::path f = pasta / nome;
    std::ofstream(f) << "ELF";
    fs::permissions(f, modo);
    return f;
  }
  fs::path dir;
};

// A library or program is accepted only where no other account can replace it.
TEST_F(CodigoConfiavel, OnlyFilesNoOtherAccountCanReplace) {
  const auto rwx = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                   fs::perms::others_exec;
  const fs::path bom = Arquivo(dir / "lib", "libbom.so", rwx);
  const fs::path gravavel = Arquivo(dir / "lib", "libgravavel.so", rwx | fs::perms::others_write);
  const fs::path do_grupo = Arquivo(dir / "lib", "libgrupo.so", rwx | fs::perms::group_write);
  const fs::path em_pasta_aberta = Arquivo(dir / "aberta", "libx.so", rwx);
  fs::permissions(dir / "aberta", fs::perms::all);
  const fs::path em_pasta_fixa = Arquivo(dir / "fixa", "libx.so", rwx);
  fs::permissions(dir / "fixa", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directories(dir / "links");
  fs::permissions(dir / "links", fs::perms::all);
  fs::create_symlink(bom, dir / "links" / "libbom.so");
  fs::create_symlink(bom, dir / "lib" / "atalho.so");
  struct {
    fs::path caminho;
    bool aceito;
  } casos[] = {
      {bom, true},
      {dir / "lib" / "atalho.so", true},
      {"libsofthsm2.so", true},  // looked up by the system in its own folders
      {gravavel, false},
      {do_grupo, false},
      {em_pasta_aberta, false},
      {em_pasta_fixa, true},
      {dir / "links" / "libbom.so", false},  // the link could be pointed elsewhere
      {dir / "lib" / "ausente.so", false},
      {dir / "lib", false},
  };
  for (const auto& c : casos) EXPECT_EQ(MotivoCodigoNaoConfiavel(c.caminho.string()).empty(), c.aceito) << c.caminho;
  // A file of another account, when this test may give one away.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(bom.c_str(), 65534, 65534), 0);
    EXPECT_EQ(MotivoCodigoNaoConfiavel(bom.string()), "arquivo de outro usuário: " + bom.string());
    ASSERT_EQ(chown((dir / "lib").c_str(), 65534, 65534), 0);
    EXPECT_EQ(MotivoCodigoNaoConfiavel(do_grupo.string()), "pasta de outro usuário: " + (dir / "lib").string());
  }
}

}  // namespace
}  // namespace orvo::rtl
