#include "monitor/core/util_unit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/base.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

TEST(CompletarCaminho, CompletesBareNamesAgainstTheProgramFolder) {
  DefinirPastaDoPrograma("/srv/monitor");
  EXPECT_EQ(PastaDoPrograma(), "/srv/monitor/");
  struct {
    const char* nome;
    const char* esperado;
  } casos[] = {
      {"ENTNFE.TXT", "/srv/monitor/ENTNFE.TXT"},
      {" LOG.TXT ", "/srv/monitor/ LOG.TXT "},
      {" /var/spool/pdv/ENTNFE.TXT ", "/var/spool/pdv/ENTNFE.TXT"},
      {"saida/SAINFE.TXT", "saida/SAINFE.TXT"},
      {" ", ""},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CompletarCaminho(c.nome), c.esperado) << '"' << c.nome << '"';
}

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

TEST(GravarIniEmbaralhado, RoundTripsAnyTextAndKeepsEmptyEmpty) {
  struct {
    const char* valor;
    const char* gravado;
  } casos[] = {
      {"", ""},
      {"q", "71"},  // a byte equal to its key byte stays as it is
      {"proxy", "0145390A58"},
      {"çãé", ""},  // non-ASCII text goes through its ANSI bytes
      {"senha com espaços e = ; [x]", ""},
  };
  for (const auto& c : casos) {
    orvo::rtl::TMemIniFile ini;
    GravarIniEmbaralhado(ini, "Email", "Pass", "q7Vr!mZ", c.valor);
    const std::string gravado = ini.ReadString("Email", "Pass", "?");
    if (*c.gravado != '\0') {
      EXPECT_EQ(gravado, c.gravado) << c.valor;
    }
    EXPECT_EQ(gravado.size(), 2 * orvo::rtl::EncodeTextFile(c.valor, orvo::rtl::TTextEncoding::Cp1252).size())
        << c.valor;
    EXPECT_EQ(LerIniEmbaralhado(ini, "Email", "Pass", "q7Vr!mZ"), c.valor);
  }
}

// Whole hexadecimal pairs that unscramble to text are the scrambled value; anything else is a
// password typed into the file by hand, taken as it stands, never cut short nor erased.
TEST(LerIniEmbaralhado, ScrambledPairsUnscrambleAndAValueTypedByHandIsTakenAsItStands) {
  struct {
    const char* gravado;
    const char* lido;
  } const casos[] = {
      {"0145390A58", "proxy"},
      {"0145390a58", "proxy"},  // lower case digits too
      {"01453G0A58", "01453G0A58"},
      {"0145390", "0145390"},
      {"abc", "abc"},
      {"minha senha", "minha senha"},
      {"70", "70"},  // pairs that unscramble to a control character are no scrambled text
      {"", ""},
  };
  for (const auto& c : casos) {
    orvo::rtl::TMemIniFile ini;
    ini.WriteString("Proxy", "Pass", c.gravado);
    EXPECT_EQ(LerIniEmbaralhado(ini, "Proxy", "Pass", "q7Vr!mZ"), c.lido) << c.gravado;
  }
  orvo::rtl::TMemIniFile ini;
  EXPECT_EQ(LerIniEmbaralhado(ini, "Proxy", "Ausente", "q7Vr!mZ"), "");
}

// The configuration is carried over from the older file name only when the current file
// is missing; the older file stays; the copy is private to its owner.
TEST(MigrarINI, CopiesTheOlderFileOnlyWhenTheNewOneIsMissing) {
  struct {
    const char* novo;    // nullptr: absent
    const char* antigo;  // nullptr: absent
    const char* esperado;
  } casos[] = {
      {nullptr, "[VestrelNFe]\r\nIntervalo=70\r\n", "[VestrelNFe]\r\nIntervalo=70\r\n"},
      {"[VestrelNFe]\r\nIntervalo=20\r\n", "[VestrelNFe]\r\nIntervalo=70\r\n", "[VestrelNFe]\r\nIntervalo=20\r\n"},
      {"", "[VestrelNFe]\r\nIntervalo=70\r\n", ""},
      {nullptr, nullptr, nullptr},
  };
  for (const auto& c : casos) {
    orvo::testing::TempDir dir;
    DefinirPastaDoPrograma(dir.path().string());
    if (c.novo != nullptr) WriteFileBytes(dir / "Vestrel_DFe.ini", c.novo);
    if (c.antigo != nullptr) WriteFileBytes(dir / "Pelmora.ini", c.antigo);
    MigrarINI();
    const std::string rotulo = c.novo == nullptr ? "(sem novo)" : c.novo;
    if (c.esperado == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(dir / "Vestrel_DFe.ini")) << rotulo;
    } else {
      EXPECT_EQ(ReadFileBytes(dir / "Vestrel_DFe.ini"), c.esperado) << rotulo;
      if (c.novo == nullptr) {
        struct stat st {};
        ASSERT_EQ(stat((dir / "Vestrel_DFe.ini").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
      }
    }
    if (c.antigo != nullptr) {
      EXPECT_EQ(ReadFileBytes(dir / "Pelmora.ini"), c.antigo) << rotulo;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              (c.novo != nullptr || c.antigo != nullptr ? 1 : 0) + (c.antigo != nullptr ? 1 : 0))
        << rotulo;  // no temporary file left
  }
}

TEST(LerConverterIni, ReadsAFileOrTheTextItself) {
  orvo::testing::TempDir dir;
  WriteFileBytes(dir / "conf.ini", "[Geral]\r\nChave=do arquivo\r\n");
  struct {
    std::string texto;
    const char* esperado;
  } casos[] = {
      {(dir / "conf.ini").string(), "do arquivo"},
      {(dir / "c*.ini").string(), nullptr},  // a mask matching a file is not a file to load
      {"[Geral]\r\nChave=A\\x3DB\\xE7\r\n", "A=B\xC3\xA7"},
      {"[Geral]\nChave=texto", "texto"},
      // The text's own characters stay as they are beside the escapes, also those outside
      // Windows-1252; a malformed escape is an error, never kept as it stands.
      {"[Geral]\nChave=\xCE\xA9 a\\x41", "\xCE\xA9 aA"},
      {"[Geral]\nChave=a\\xZZ", nullptr},
      {(dir / "nenhum.ini").string(), nullptr},  // no such file: refused, a name is never read as a form
  };
  for (const auto& c : casos) {
    if (c.esperado == nullptr) {
      try {
        LerConverterIni(c.texto);
        ADD_FAILURE() << c.texto << ": no error";
      } catch (const orvo::foundation::EOrvoException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Erro ao carregar arquivo\r\n", 0), 0u) << e.what();
      }
      continue;
    }
    auto ini = LerConverterIni(c.texto);
    EXPECT_EQ(ini->FileName(), " ");
    EXPECT_EQ(ini->ReadString("Geral", "Chave", ""), c.esperado) << c.texto;
  }
}

// A file marked UTF-8 is read as UTF-8, and one whose text is not (Windows-1252 behind the mark)
// is refused naming its line: read as it stands, its accents would become replacement characters.
TEST(LerConverterIni, AFileMarkedUtf8IsReadAsItsMarkSays) {
  orvo::testing::TempDir dir;
  WriteFileBytes(dir / "utf8.ini", "\xEF\xBB\xBF[Geral]\r\nChave=S\xC3\x83O\r\n");
  EXPECT_EQ(LerConverterIni((dir / "utf8.ini").string())->ReadString("Geral", "Chave", ""), "S\xC3\x83O");
  const std::string marcado = (dir / "cp1252.ini").string();
  WriteFileBytes(marcado, "\xEF\xBB\xBF[Geral]\r\nChave=S\xC3O\r\n");
  try {
    LerConverterIni(marcado);
    ADD_FAILURE() << "read";
  } catch (const orvo::foundation::EOrvoException& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao carregar arquivo\r\nArquivo " + marcado +
                                         ", linha 2: texto que não é UTF-8 num arquivo marcado como UTF-8");
  }
}

}  // namespace
}  // namespace orvo::monitor
