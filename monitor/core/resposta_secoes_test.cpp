// The answer in sections every handler writes, and the batch folders.
#include "monitor/core/resposta_secoes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/core/lotes.h"
#include "monitor/core/util_unit.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

// One empty line between sections after a complete line; a section right under a bare
// message; the last value without a line break where an answer ends so; every value on the
// line of its key.
TEST(TRespostaSecoes, SectionsAndTheirEmptyLines) {
  struct {
    std::string obtido;
    const char* esperado;
  } casos[] = {
      {TRespostaSecoes("Lote processado").Secao("ENVIO").Campo("CStat", 104).Campo("Msg", "ok").Fim(),
       "Lote processado\r\n[ENVIO]\r\nCStat=104\r\nMsg=ok\r\n"},
      {TRespostaSecoes().Secao("RETORNO").Campo("a", "1").Secao("NFE" + NumeroSecao(1)).CampoFinal("b", "").Fim(),
       "\r\n[RETORNO]\r\na=1\r\n\r\n[NFE001]\r\nb="},
      {TRespostaSecoes("m").Quebra().Campo("x", "y").Fim(), "m\r\nx=y\r\n"},
      {TRespostaSecoes().Linha("[STATUS]").Campo("n", -7).Fim(), "[STATUS]\r\nn=-7\r\n"},
      // A value of several lines (a batch's message naming each document not confirmed) stays
      // on its key's line: no line of the section is left without a key.
      {TRespostaSecoes()
           .Linha("[RETORNO]")
           .Campo("Msg", "Nota(s) não confirmadas:\r\n7->204-Rejeicao\r\n8->539-Rejeicao\r\n")
           .CampoFinal("Fim", "a\nb\r\r\nc\n")
           .Fim(),
       "[RETORNO]\r\nMsg=Nota(s) não confirmadas: 7->204-Rejeicao 8->539-Rejeicao\r\nFim=a b c"},
      {TRespostaSecoes().Campo("Msg", "\r\n").Fim(), "Msg=\r\n"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
  EXPECT_EQ(NumeroSecao(12), "012");
  EXPECT_EQ(NumeroSecao(1234), "1234");
}

TEST(Lotes, NumberFolderAndItsDocuments) {
  const struct {
    const char *parametro, *lote;
  } lidos[] = {{" 007 ", "007"}, {"", "1"}, {"  ", "1"}, {"LOTE-0012", "0012"}, {"lote 12", "12"}, {"Lote12", "12"}};
  for (const auto& c : lidos) EXPECT_EQ(LoteDoParametro(c.parametro), c.lote) << c.parametro;
  // A text that is no batch number is refused naming its parameter, never sent as 1 nor as the
  // number its digits would make.
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { LoteDoParametro("sem", "1"); }),
            "Parâmetro 1 (lote)=\"sem\": não é um número inteiro");
  for (const char* recusado : {"lote 1a2", "1e3", "1.5", "-3", "LOTE-", "1/../../tmp/x", "../1", "12 3", "LOTE--1"})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LoteDoParametro(recusado); }),
              "Parâmetro 2 (lote)=\"" + std::string(recusado) + "\": não é um número inteiro");

  orvo::testing::TempDir dir;
  DefinirPastaDoPrograma(dir.path().string());
  EXPECT_EQ(PastaDoLote(" 12 ", "1"), dir.path().string() + "/Lotes/Lote12");
  EXPECT_EQ(PastaDoLote("", "1"), dir.path().string() + "/Lotes/Lote1");
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { PastaDoLote("1/../../x", "1"); }),
            "Parâmetro 1 (lote)=\"1/../../x\": não é um número inteiro");
  for (const char* nome : {"b-nfe.xml", "A-NFE.XML", "c-cte.xml", "d-nfe.xml.bak"})
    orvo::testing::WriteFileBytes(dir / nome, "<x/>");
  std::filesystem::create_directories(dir / "e-nfe.xml");
  EXPECT_EQ(ArquivosDoLote(dir.path().string(), "-nfe.xml"),
            (std::vector<std::string>{(dir / "A-NFE.XML").string(), (dir / "b-nfe.xml").string()}));
}

}  // namespace
}  // namespace orvo::monitor
