// boleto/bancos/banco_brasil_cnab240_test.cpp — the Banco do Brasil CNAB 240 remittance, written to
// a real file by the component and compared byte for byte with records laid out by hand; the
// segment numbering with e-mail titles, the layout versions, and the values written back into the
// titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "foundation/util_math.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {
namespace {

using teste::Linha;
using teste::Pos;

class BancoDoBrasil240 : public ::testing::Test {
 protected:
  BancoDoBrasil240() { teste::CedenteBB(boleto, cobBancoDoBrasil, "123456"); boleto.LayoutRemessa = c240; }
  std::vector<std::string> Gerar() { return teste::GerarEmArquivo(boleto, 7, 240); }
  TOrvoBoleto boleto;
};

// The date and time the file was written, copied from the line (they are the machine's clock).
std::string ComRelogioDe(std::string esperado, const std::string& linha, int pos, int n) {
  const std::string relogio = Pos(linha, pos, n);
  EXPECT_EQ(relogio.find_first_not_of("0123456789"), std::string::npos) << relogio;
  return esperado.replace(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(n), relogio);
}

TEST_F(BancoDoBrasil240, OneTitleFileByteForByte) {
  TOrvoTitulo& t = teste::TituloBB(boleto, "12");
  const std::vector<std::string> l = Gerar();
  ASSERT_EQ(l.size(), 7u);
  const std::string arquivo = Linha(
      240, {{1, "00100000"}, {18, "211222333000181000123456001417019"}, {53, "0123450000000567890"},
            {73, "EMPRESA X"}, {103, "BANCO DO BRASIL"}, {143, "1"}, {158, "00000703000000"},
            {192, "00000000000000000000"}, {223, "CSP000"}});
  const std::string lote =
      Linha(240, {{1, "00100011R01"}, {14, "020"}, {18, "2011222333000181000123456001417019"},
                  {54, "0123450000000567890"}, {74, "Empresa x"}, {184, "00000007"}, {200, "00000000"}});
  // nosso número 12345600012 and its digit 2; carteira 17 of a simple title: code 7; the
  // beneficiary emits: 22; no interest: code 3
  const std::string p =
      Linha(240, {{1, "0010001300001P 010123450000000567890 "}, {38, "123456000122"}, {58, "71122DOC12"},
                  {78, "05032025000000000015050"}, {101, "00000 02N010220253000000000000000000000000"},
                  {142, "000000000000000000000000000000000000000000000000000000"}, {196, "SEU12"},
                  {221, "3000000090000000000"}});
  const std::string q = Linha(240, {{1, "0010001300002Q 012011444777000161Cliente Ltda"}, {74, "Rua A 10 Sala 2"},
                                    {114, "Centro"}, {129, "70000000Bras\xEDlia"}, {152, "DF0000000000000000"},
                                    {210, "000"}});
  const std::string r = Linha(240, {{1, "0010001300003R 01" + std::string(72, '0')},
                                    {200, std::string(32, '0')}});
  const std::string trailer_lote =
      Linha(240, {{1, "00100015"}, {18, "000005000000" + std::string(86, '0')}});
  const std::string trailer_arquivo = Linha(240, {{1, "00199999"}, {18, "000001000007"}});
  EXPECT_EQ(l[0], ComRelogioDe(arquivo, l[0], 144, 14));
  EXPECT_EQ(l[1], ComRelogioDe(lote, l[1], 192, 8));
  EXPECT_EQ(l[2], p);
  EXPECT_EQ(l[3], q);
  EXPECT_EQ(l[4], r);
  EXPECT_EQ(l[5], trailer_lote);
  EXPECT_EQ(l[6], trailer_arquivo);
  EXPECT_EQ(Pos(l[0], 144, 8), Pos(l[1], 192, 8)) << "one date in both headers";
  // written back into the title
  EXPECT_EQ(t.EspecieDoc, "02");
  EXPECT_EQ(t.CodigoMora(), "3");
  EXPECT_EQ(Pos(Gerar()[2], 107, 2), "02") << "a title written twice keeps its code";
}

TEST_F(BancoDoBrasil240, SegmentsAreNumberedOnThroughTheBatchAndEmailAddsSegmentS) {
  for (const char* numero : {"1", "2", "3", "4"}) teste::TituloBB(boleto, numero);
  boleto.ListadeBoletos().GetObject(2)->CarteiraEnvio = tceBancoEmail;
  const std::vector<std::string> l = Gerar();
  ASSERT_EQ(l.size(), 2u + 13 + 2);
  const char* esperados[] = {"00001P", "00002Q", "00003R", "00004P", "00005Q", "00006R", "00007P",
                             "00008Q", "00009R", "00010S", "00011P", "00012Q", "00013R"};
  for (std::size_t i = 0; i < std::size(esperados); ++i) EXPECT_EQ(Pos(l[2 + i], 9, 6), esperados[i]) << i;
  EXPECT_EQ(Pos(l[11], 14, 227), "S 018" "00" + std::string("cliente@example.com") + std::string(121, ' ') + "00" +
                                     std::string(78, ' '));
  EXPECT_EQ(Pos(l[15], 18, 6), "000015");
  EXPECT_EQ(Pos(l[16], 24, 6), "000017");

  // the count of segments S belongs to one file: the next one starts again
  boleto.ListadeBoletos().GetObject(2)->CarteiraEnvio = tceCedente;
  const std::vector<std::string> outro = Gerar();
  EXPECT_EQ(Pos(outro[outro.size() - 2], 18, 6), "000014");

  // a file abandoned after a segment S (the last title has no carteira) leaves nothing behind
  boleto.ListadeBoletos().GetObject(2)->CarteiraEnvio = tceBancoEmail;
  boleto.ListadeBoletos().GetObject(3)->SetCarteira("");
  std::string bytes;
  EXPECT_THROW(boleto.GerarRemessaStream(8, bytes), foundation::EOrvoException);
  boleto.ListadeBoletos().GetObject(2)->CarteiraEnvio = tceCedente;
  boleto.ListadeBoletos().GetObject(3)->SetCarteira("17");
  const std::vector<std::string> depois = Gerar();
  EXPECT_EQ(Pos(depois[11], 9, 6), "00010P");
  EXPECT_EQ(Pos(depois[depois.size() - 2], 18, 6), "000014");

  // a title's segments take its place in the list, whichever title was written before it
  for (const int i : {3, 1, 1, 0, 2})
    EXPECT_EQ(Pos(boleto.Banco().GerarRegistroTransacao240(*boleto.ListadeBoletos().GetObject(i)), 9, 6),
              foundation::InteiroComZeros(i * 3 + 1, 5) + "P")
        << i;
}

// Titles enough for their segments to be made on several threads, some sent by e-mail (an S
// segment each): the file holds what the layout writes for one title after the other, each title's
// segments at their number in the batch and the trailers counting them all; a second file counts
// its own.
TEST_F(BancoDoBrasil240, ManyTitlesMadeAtOnceGiveTheFileOfOneTitleAfterTheOther) {
  constexpr int kTitulos = 2000;
  for (int i = 1; i <= kTitulos; ++i) {
    TOrvoTitulo& t = teste::TituloBB(boleto, std::to_string(i));
    if (i % 7 == 0 || i == kTitulos) t.CarteiraEnvio = tceBancoEmail;
  }
  // one title after the other, as the layout writes each title's segments at its place
  TOrvoBanco& banco = boleto.Banco();
  std::vector<std::string> esperadas;
  const auto acrescentar = [&esperadas](const std::string& registros) {
    for (const std::string& linha : teste::LinhasCrLf(rtl::Utf8ToCp1252(registros) + "\r\n")) esperadas.push_back(linha);
  };
  acrescentar(banco.GerarRegistroHeader240(7));
  for (int i = 0; i < kTitulos; ++i) acrescentar(banco.GerarRegistroTransacao240(*boleto.ListadeBoletos().GetObject(i)));
  rtl::TStringList nenhuma;
  acrescentar(banco.GerarRegistroTrailler240(nenhuma));
  const int com_email = kTitulos / 7 + 1;
  ASSERT_EQ(esperadas.size(), static_cast<std::size_t>(2 + 3 * kTitulos + com_email + 2));
  for (int rodada = 0; rodada < 2; ++rodada) {
    const std::vector<std::string> l = Gerar();
    ASSERT_EQ(l.size(), esperadas.size()) << rodada;
    // (the headers carry the moment of writing)
    EXPECT_EQ(l[0], ComRelogioDe(esperadas[0], l[0], 144, 14));
    EXPECT_EQ(l[1], ComRelogioDe(esperadas[1], l[1], 192, 8));
    for (std::size_t i = 2; i < l.size(); ++i) ASSERT_EQ(l[i], esperadas[i]) << "line " << i + 1 << ", file " << rodada;
  }
  EXPECT_EQ(Pos(esperadas[esperadas.size() - 2], 18, 6), foundation::InteiroComZeros(3 * kTitulos + com_email + 2, 6));
}

TEST_F(BancoDoBrasil240, LayoutVersionsAndHomologation) {
  teste::TituloBB(boleto, "12");
  const struct {
    int versao;
    const char *arquivo, *lote, *csp;
  } casos[] = {{0, "030", "020", "CSP000"}, {30, "030", "020", "CSP000"}, {40, "040", "030", "      "},
               {84, "084", "043", "      "}, {87, "087", "045", "      "}, {85, "030", "020", "CSP000"}};
  for (const auto& c : casos) {
    boleto.Banco().SetLayoutVersaoArquivo(c.versao);
    const std::vector<std::string> l = Gerar();
    EXPECT_EQ(Pos(l[0], 164, 3), c.arquivo) << c.versao;
    EXPECT_EQ(Pos(l[1], 14, 3), c.lote) << c.versao;
    EXPECT_EQ(Pos(l[0], 223, 6), c.csp) << c.versao;
    EXPECT_EQ(boleto.Banco().LayoutVersaoArquivo(), c.versao) << "the setting itself stays";
  }
  EXPECT_EQ(Pos(Gerar()[1], 52, 2), "  ");
  boleto.Homologacao = true;
  EXPECT_EQ(Pos(Gerar()[1], 52, 2), "TS");
}

TEST_F(BancoDoBrasil240, NossoNumeroEmissionAndCodes) {
  TOrvoTitulo& t = teste::TituloBB(boleto, "12");
  // the bank emits and numbers the title
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  t.SetNossoNumero("0");
  std::string p = Gerar()[2];
  EXPECT_EQ(Pos(p, 38, 20), std::string(20, '0'));
  EXPECT_EQ(Pos(p, 61, 2), "11");
  t.CarteiraEnvio = tceBancoEmail;
  EXPECT_EQ(Pos(Gerar()[2], 61, 2), "13");

  // a 7-character convênio: the 17 digits without a check digit
  boleto.Cedente().ResponEmissao = tbCliEmite;
  t.CarteiraEnvio = tceCedente;
  boleto.Cedente().Convenio = "1234567";
  t.SetNossoNumero("1");
  EXPECT_EQ(Pos(Gerar()[2], 38, 20), "12345670000000001   ");

  // interest, discount, protest, fine and write-off days, on a title not written before
  boleto.ListadeBoletos().Clear();
  TOrvoTitulo& j = teste::TituloBB(boleto, "1");
  j.ValorMoraJuros = 0.15;
  j.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  j.ValorDesconto = 10;
  j.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  j.TipoDesconto = tdPercentualAteDataInformada;
  j.CodigoNegativacao = cnProtestarCorrido;
  j.SetDiasDeProtesto(5);
  j.PercentualMulta = 2;
  j.DataMulta = rtl::EncodeDate(2025, 3, 6);
  j.DataBaixa = rtl::EncodeDate(2025, 4, 4);
  j.CaracTitulo = tcVinculada;
  const std::vector<std::string> l = Gerar();
  p = l[2];
  EXPECT_EQ(Pos(p, 58, 1), "2") << "a linked title on carteira 17 keeps its code";
  EXPECT_EQ(Pos(p, 118, 24), "106032025000000000000015");
  EXPECT_EQ(Pos(p, 142, 24), "201032025000000000001000");
  EXPECT_EQ(Pos(p, 221, 7), "1050030");
  EXPECT_EQ(Pos(l[4], 18, 1), "2") << "segment R repeats the discount code";
  EXPECT_EQ(Pos(l[4], 66, 24), "206032025000000000000200");
}

}  // namespace
}  // namespace orvo::boleto
