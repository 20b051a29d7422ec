// The folder standing for the drive "C:\" and the names of that drive found in it.
#include "monitor/core/pasta_unidade_c.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;

TEST(PastaDaUnidadeC, TheSettingTrimmedElseTheFolderCOfTheProgram) {
  const std::string anterior = PastaDoPrograma();
  DefinirPastaDoPrograma("/srv/monitor");
  struct {
    const char* configuracao;
    const char* pasta;
  } casos[] = {
      {"", "/srv/monitor/C/"},
      {"[SAT]\r\nTEFPasta=\r\n", "/srv/monitor/C/"},
      {"[SAT]\r\nTEFPasta=   \r\n", "/srv/monitor/C/"},
      {"[SAT]\r\nTEFPasta= /var/troca \r\n", "/var/troca/"},
      {"[sat]\r\ntefpasta=/var/troca/\r\n", "/var/troca/"},
      // The key of another section is not the setting.
      {"[NFSe]\r\nTEFPasta=/var/troca\r\n", "/srv/monitor/C/"},
  };
  for (const auto& c : casos) {
    orvo::rtl::TMemIniFile ini;
    ini.SetText(c.configuracao);
    EXPECT_EQ(PastaDaUnidadeC(ini), c.pasta) << c.configuracao;
  }
  EXPECT_EQ(PastaDaUnidadeCPadrao(), "/srv/monitor/C/");
  DefinirPastaDoPrograma(anterior);
}

// The programs that write on that drive spell its names in any case: an existing file or folder
// is found under its own spelling; a missing one keeps the spelling asked for.
TEST(CaminhoNaUnidadeC, DriveAndBackslashesBecomeTheFolderAndEachPartIsFoundInAnyCase) {
  orvo::testing::TempDir dir;
  const fs::path raiz = dir.path() / "C";
  fs::create_directories(raiz / "TEF_DIAL" / "resp");
  orvo::testing::WriteFileBytes(raiz / "TEF_DIAL" / "resp" / "INTPOS.001", "x");
  orvo::testing::WriteFileBytes(raiz / "Danfse.INI", "x");
  const std::string r = raiz.string();
  struct {
    const char* nome;
    std::string caminho;
  } casos[] = {
      {"c:\\danfse.ini", r + "/Danfse.INI"},
      {"C:\\DANFSE.INI", r + "/Danfse.INI"},
      {"  d:\\danfse.ini  ", r + "/Danfse.INI"},
      {"C:\\Tef_dial\\Resp\\Intpos.001", r + "/TEF_DIAL/resp/INTPOS.001"},
      {"Tef_dial/Resp/Intpos.001", r + "/TEF_DIAL/resp/INTPOS.001"},
      {"C:\\SOL.GLB", r + "/SOL.GLB"},
      {"C:\\tef_dial\\Req\\intpos.001", r + "/TEF_DIAL/Req/intpos.001"},
  };
  for (const auto& c : casos) EXPECT_EQ(CaminhoNaUnidadeC(r + "/", c.nome), c.caminho) << c.nome;
}

}  // namespace
}  // namespace orvo::monitor
