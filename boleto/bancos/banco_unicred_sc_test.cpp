// boleto/bancos/banco_unicred_sc_test.cpp — Unicred SC: the nosso-número digit against the
// independent checker, the barcode of bank 237 judged by the interbank checker, the CNAB 400
// remittance laid out by hand with its own detail, and what it refuses.
#include "boleto/bancos/banco_unicred_sc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

class UnicredSC : public ::testing::Test {
 protected:
  UnicredSC() { Preparar(boleto); }
  // Agency 1234-5, account 1234567-8, beneficiary code 987654.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobUnicredSC, "1234", "5", "1234567", "8");
    c.CodigoCedente = "987654";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "1234") {
    return teste::TituloSimplesDM(b, "109", nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "1234") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(UnicredSC, IdentityAndNossoNumeroDigit) {
  EXPECT_NE(dynamic_cast<TOrvoBancoUnicredSC*>(&Banco()), nullptr);
  EXPECT_EQ(boleto.Banco().Numero(), 237);
  EXPECT_EQ(boleto.Banco().Digito(), 2);
  EXPECT_EQ(boleto.Banco().Nome(), "BRADESCO");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 11);
  // carteira "109" enters the digit as "09"; remainders 0 and 1 give "0"
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("2")), "09/00000000002-0");
  bool zero = false;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11Zero("09" + t.NossoNumero(), 7);
    ASSERT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(zero);
}

TEST_F(UnicredSC, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("1234");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "2379");
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  // agency, carteira's characters 2 and 3, nosso número (11), account (7) and a zero
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000001234" "1234567" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(UnicredSC, Cnab400FileByteForByte) {
  Titulo("1234");
  TOrvoTitulo& t = Titulo("1235");
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("Juros de 1% ao mes");
  const std::string dv = teste::DigitoMod11Zero("0900000001234", 7);
  const std::string dv2 = teste::DigitoMod11Zero("0900000001235", 7);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  const std::string detalhe =
      Linha(400, {{1, "1"}, {21, "0" "009" "0" "1234" "1234567" "8" "S1234"},
                  {63, "000" "0" "0000" "00000001234" + dv + "0000000000" "2"}, {106, "2"}, {109, "01" "DOC1234"},
                  {121, "050325" "0000000015050" "000" "00000" "01" "N" "010225" "0000" "0000000000000" "000000"},
                  {180, "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
                  {275, "RUA A 10"}, {327, "01310100" "CENTRO"}, {355, "SAO PAULO"}, {393, "SP" "000002"}});
  ASSERT_EQ(l.size(), 5u);
  teste::EsperarLinhas(
      {l[0], l[1], l[2], l[4]},
      {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000000987654" "EMPRESA X"}, {77, "237BRADESCO"},
                   {95, "100125"}, {108, " MX" "0000007"}, {395, "000001"}}),
       detalhe,
       ComCampos(detalhe, {{38, "S1235"}, {71, "00000001235" + dv2}, {111, "DOC1235"}, {315, "NAO RECEBER "},
                           {395, "000003"}}),
       Linha(400, {{1, "9"}, {395, "000005"}})});
  EXPECT_EQ(Pos(l[3], 1, 20), "2" "JUROS DE 1% AO MES ");
  EXPECT_EQ(Pos(l[3], 395, 6), "000004");
}

// CNAB 240: the nosso número of 11 digits and its digit take 38-49 (Unicred RS's 10 and digit take
// 38-48), the carteira's first two characters stay at 57; the file is written, never refused for
// a number it gave the title itself.
TEST_F(UnicredSC, Cnab240WritesItsElevenDigitNumberAndDigit) {
  boleto.LayoutRemessa = c240;
  Titulo("124");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 6u);
  const std::string dv = teste::DigitoMod11Zero("0900000000124", 7);
  EXPECT_EQ(Pos(l[2], 1, 17), "2370001300001P 01");
  EXPECT_EQ(Pos(l[2], 38, 21), "00000000124" + dv + "       " "10");
  EXPECT_EQ(Pos(l[3], 14, 1), "Q");
}

TEST_F(UnicredSC, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"agência de três dígitos", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetAgencia("123"); }, 26, "0123"},
      {"conta com hífen", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12-3"); }, 30, "0000123"},
      {"espécie DM com branco", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DM "; }, 148, "01"},
      {"espécie REC", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "REC"; }, 148, "05"},
      {"espécie XX", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "XX"; }, 148, "XX"},
      {"espécie X", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, "X "},
      {"o banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 71,
       "00000000000" "0"},
      {"multa de 2,5%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2.5; }, 66, "2" "0250"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = Currency(5.25);
       }, 174, "010325" "0000000000525"},
      {"uma linha de mensagem", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("Linha unica de mensagem"); },
       315, "LINHA UNICA "},
      {"CEP com hífen", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"CEP curto: zeros à esquerda", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1234"; }, 327, "00001234"},
      {"pessoa de outro tipo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "99"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"nome acentuado em maiúsculas ASCII", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().NomeSacado = "José"; }, 235,
       "JOS\xE9"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso << ": no message record";
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

TEST_F(UnicredSC, RefusedTitlesAddNothing) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"espécie de três letras sem código", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DMI"; },
       "BRADESCO (237): espécie (DMI) sem código no layout do banco do título \"DOC1234\""},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "123456789"; },
       "BRADESCO (237): CEP do título \"DOC1234\" (123456789) não cabe em 8 posições"},
      {"dígito da conta de dois caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito = "12"; },
       "BRADESCO (237): ContaDigito (12) não cabe em 1 posição"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(b, t);
    t.Mensagem().Add("um");
    t.Mensagem().Add("dois");
    rtl::TStringList linhas;
    EXPECT_EQ(ExceptionMessage([&] { b.Banco().BancoClass().GerarRegistroTransacao400(t, linhas); }), c.mensagem)
        << c.caso;
    EXPECT_EQ(linhas.Count(), 0) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::boleto
