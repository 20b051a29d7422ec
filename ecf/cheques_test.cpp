// The cheque layouts: the built-in table when there is no file, a maker's file with its
// separators and comments, the look-up by bank number, and the files that cannot be read.
#include "ecf/cheques.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "foundation/util_filesio.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

std::string Numeros(const TOrvoCHQModelo& m) {
  std::string s;
  for (int32_t n : {m.ColunaValor, m.ColunaExtenso1, m.ColunaExtenso2, m.ColunaFavorecido, m.ColunaLocal, m.ColunaDia,
                    m.ColunaMes, m.ColunaAno, m.LinhaValor, m.LinhaExtenso1, m.LinhaExtenso2, m.LinhaFavorecido,
                    m.LinhaLocal})
    s += (s.empty() ? "" : ",") + std::string(n < 10 ? "0" : "") + std::to_string(n);
  return s;
}

// The default file beside the test program, which the tests never make.
std::string ArquivoPadrao() { return foundation::PastaDoPrograma() + "BemaFi32.ini"; }

TEST(ModelosCheque, WithoutAFileTheBuiltInTableServesAndNothingIsWritten) {
  ASSERT_FALSE(std::filesystem::exists(ArquivoPadrao()));
  TOrvoCHQModelos modelos;
  struct Caso {
    std::string banco, achado, numeros;
  };
  for (const Caso& c : {Caso{"1", "001", "51,10,01,06,18,50,54,71,02,05,08,10,12"},
                        Caso{"0341", "341", "54,08,01,05,18,50,54,72,02,06,09,12,15"},
                        Caso{"999", "000", "51,04,01,05,06,60,65,81,01,06,08,11,14"},
                        // a bank whose positions are not known prints on the generic layout
                        Caso{"033", "000", "51,04,01,05,06,60,65,81,01,06,08,11,14"},
                        Caso{"756", "756", "51,10,01,06,18,50,54,71,02,05,08,10,12"},
                        Caso{"996", "996", "61,10,01,03,57,30,30,25,16,04,06,09,02"}}) {
    TOrvoCHQModelo* m = modelos.AchaModeloBanco(c.banco);
    ASSERT_NE(m, nullptr) << c.banco;
    EXPECT_EQ(m->Banco, c.achado);
    EXPECT_EQ(Numeros(*m), c.numeros) << c.banco;
  }
  EXPECT_EQ(modelos.Count(), 11);
  EXPECT_FALSE(std::filesystem::exists(ArquivoPadrao()));
  EXPECT_FALSE(ExceptionMessage([&] { modelos.AchaModeloBanco("abc"); }).empty());

  // Every number goes to the printer as one byte; the bank keys are all different.
  std::set<std::string> bancos;
  for (const TOrvoCHQModelo* m : modelos) {
    bancos.insert(m->Banco);
    for (int32_t n : {m->ColunaValor, m->ColunaExtenso1, m->ColunaExtenso2, m->ColunaFavorecido, m->ColunaLocal,
                      m->ColunaDia, m->ColunaMes, m->ColunaAno, m->LinhaValor, m->LinhaExtenso1, m->LinhaExtenso2,
                      m->LinhaFavorecido, m->LinhaLocal}) {
      EXPECT_GE(n, 0);
      EXPECT_LE(n, 255);
    }
  }
  EXPECT_EQ(bancos.size(), 11u);
}

TEST(ModelosCheque, AMakersFileIsReadLineByLine) {
  TempDir p;
  const std::string arquivo = (p.path() / "cheques.ini").string();
  WriteFileBytes(arquivo,
                 "[Formato]\r\n"
                 "341=54|08|01|05|18|50|54|72|02|06|09|12|15 Itau com comentario\r\n"
                 "001=51,10,01,06,18,50,54,71,02,05,08,10\r\n"            // eleven commas
                 "104=56,13,01,04,18,48,53,72,01,04,07,10,12,99\r\n"      // thirteen
                 "237=50,01,01,04,18,50,54,71,02,06,09,11,14=1\r\n"       // a second "="
                 "409=55,xx,01,04,23,52,58,71,04,07,09,11,13\r\n");       // not a number
  TOrvoCHQModelos modelos;
  modelos.SetArquivoBemaFiINI(arquivo);
  ASSERT_EQ(modelos.Count(), 1);
  EXPECT_EQ(modelos[0]->Banco, "341");
  EXPECT_EQ(Numeros(*modelos[0]), "54,08,01,05,18,50,54,72,02,06,09,12,15");
  EXPECT_EQ(modelos.AchaModeloBanco("104"), nullptr) << "no row 000 in this file";
}

TEST(ModelosCheque, AFileWithoutAValidLineFallsBackAndSaysSo) {
  TempDir p;
  TOrvoCHQModelos modelos;
  EXPECT_EQ(ExceptionMessage([&] { modelos.SetArquivoBemaFiINI((p.path() / "nao.ini").string()); }),
            "Arquivo " + (p.path() / "nao.ini").string() + " não encontrado.");

  const std::string arquivo = (p.path() / "ruim.ini").string();
  WriteFileBytes(arquivo, "[Formato]\r\n001=1,2,3\r\n");
  EXPECT_EQ(ExceptionMessage([&] { modelos.SetArquivoBemaFiINI(arquivo); }),
            "Erro lendo arquivo: " + arquivo +
                "\r\nFormatação do arquivo não está correta \r\nUse o mesmo formato do arquivo BemaFI32.INI da "
                "Bematech \r\n(Valores padrões serão utilizados.)");
  EXPECT_EQ(modelos.ArquivoBemaFiINI(), "");
  EXPECT_EQ(modelos.Count(), 11);
}

}  // namespace
}  // namespace orvo::ecf
