// boleto/bancos/banco_pine_test.cpp — Banco Pine and Pine through Bradesco: the nosso-número
// digits against independent checkers (modulo 10; modulo 11 with "P"), the barcodes judged by the
// interbank checker, the CNAB 400 remittance laid out by hand with its message, guarantor and NF-e
// records, the refused CNAB 240 remittance, the return read from hand-made files and the tables.
#include "boleto/bancos/banco_pine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_pine_bradesco.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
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

// The header carries the day of writing: the clock stands at 10/01/2025 during a test.
class RelogioFixoPine {
 public:
  RelogioFixoPine()
      : anterior_(rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 10) + rtl::EncodeTime(10, 0, 0, 0); })) {}
  ~RelogioFixoPine() { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

// Agency 0002-5, account 123456-7, operação 7654321, company code 12345678; Pine titles in carteira
// 110, those through Bradesco in carteira 09.
class Pine : public ::testing::Test {
 protected:
  Pine() { Preparar(boleto, cobBancoPine); }
  static void Preparar(TOrvoBoleto& b, TOrvoTipoCobranca tipo) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, tipo, "0002", "5", "123456", "7");
    c.CodigoCedente = "12345678";
    c.Operacao = "7654321";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "555") {
    const bool bradesco = b.Banco().TipoCobranca() == cobBancoPineBradesco;
    return teste::TituloPaulista(b, bradesco ? "09" : "110", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "555") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  RelogioFixoPine relogio;
  TOrvoBoleto boleto;
};

std::string Mod10(const std::string& base) { return std::string(1, teste::DigitoModulo10Febraban(base)); }

TEST_F(Pine, DigitsAgainstTheIndependentCheckers) {
  for (int n : {1, 555, 12345, 9999999}) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), Mod10("0002" "110" + t.NossoNumero())) << n;
  }
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("555")), "0000000555-" + Mod10("0002" "110" "0000000555"));
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("555")), "0000000555-8");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "0002/12345678");
  // the worked example: agency 0001, carteira 112, 12345
  boleto.Cedente().SetAgencia("0001");
  TOrvoTitulo& w = Titulo("12345");
  w.SetCarteira("112");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(w), "7");

  TOrvoBoleto b;
  Preparar(b, cobBancoPineBradesco);
  TOrvoBancoClass& bradesco = b.Banco().BancoClass();
  bool p = false, zero = false;
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& t = Titulo(b, std::to_string(n));
    const std::string esperado = teste::DigitoMod11P("09" + t.NossoNumero());
    EXPECT_EQ(bradesco.CalcularDigitoVerificador(t), esperado) << n;
    p = p || esperado == "P";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(p && zero);
  EXPECT_EQ(bradesco.CalcularDigitoVerificador(Titulo(b, "16")), "P");
  EXPECT_EQ(bradesco.CalcularDigitoVerificador(Titulo(b, "7")), "0");
  EXPECT_EQ(bradesco.MontarCampoNossoNumero(Titulo(b, "16")), "09/00000000016-P");
  EXPECT_EQ(bradesco.MontarCampoCodigoCedente(Titulo(b)), "0002-5/123456-7");
  EXPECT_EQ(b.Banco().LocalPagamento(), "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");
}

TEST_F(Pine, BarcodesKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "6439");
  EXPECT_EQ(barras.substr(19), "0002" "110" "7654321" "0000000555" "8");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  // the operação's last seven digits
  boleto.Cedente().Operacao = "987654321";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(26, 7), "7654321");

  TOrvoBoleto b;
  Preparar(b, cobBancoPineBradesco);
  TOrvoTitulo& u = Titulo(b, "16");
  const std::string bradesco = b.Banco().MontarCodigoBarras(u);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(bradesco), "") << bradesco;
  EXPECT_EQ(bradesco.substr(0, 4), "2379");
  EXPECT_EQ(bradesco.substr(19), "0002" "09" "00000000016" "0123456" "0");
}

TEST_F(Pine, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.Sacado().Complemento = "Sala 2";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista Sa";
  t.Sacado().SacadoAvalista().Pessoa = pFisica;
  t.Sacado().SacadoAvalista().CNPJCPF = "123.456.789-09";
  t.Sacado().SacadoAvalista().Logradouro = "Rua C";
  t.Sacado().SacadoAvalista().Numero = "5";
  t.Sacado().SacadoAvalista().Bairro = "Vila";
  t.Sacado().SacadoAvalista().CEP = "1234-567";
  t.Sacado().SacadoAvalista().Cidade = "Campinas";
  t.Sacado().SacadoAvalista().UF = "SP";
  t.PercentualMulta = 2.5;
  t.CodigoMulta = cmPercentual;
  t.DataMulta = rtl::EncodeDate(2025, 3, 7);
  t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
  t.Mensagem().Add("Nao receber apos 30 dias");
  TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
  nfe.NumNFe = "nf1";
  nfe.ValorNFe = Currency(150.50);
  nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, 1);
  nfe.ChaveNFe = std::string(44, '3');
  teste::EsperarLinhas(
      teste::GerarEmArquivo(boleto, 7, 400),
      {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "12345678"}, {47, "EMPRESA X"}, {77, "643BANCO PINE"},
                   {95, "100125"}, {395, "000001"}}),
       Linha(400, {{1, "102" "11222333000181" "12345678"}, {38, "DOC555"}, {63, "0000000555" "8"},
                   {90, "2" "0000000025000" "02"}, {108, "D" "01" "S555"},
                   {121, "050325" "0000000015050" "643" "00000" "01" "N" "010225" "0000"},
                   {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                   {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 SALA 2"},
                   {315, "CENTRO      " "01310100" "SAO PAULO      " "SP" "AVALISTA SA"}, {392, "10" "0" "000002"}}),
       Linha(400, {{1, "20" "NAO RECEBER APOS 30 DIAS"}, {395, "000003"}}),
       Linha(400, {{1, "5"}, {122, "01" "00012345678909" "RUA C 5 "}, {178, "VILA        " "01234567" "CAMPINAS       " "SP"},
                   {395, "000004"}}),
       Linha(400, {{1, "4" "nf1" + std::string(12, ' ') + "0000000015050" "01022025" + std::string(44, '3') +
                           std::string(15, ' ') + std::string(65, '0') + std::string(15, ' ') + std::string(65, '0')},
                   {395, "000005"}}),
       Linha(400, {{1, "9"}, {395, "000006"}})});
}

TEST_F(Pine, Cnab400DetailCases) {
  const struct {
    const char* caso;
    TOrvoTipoCobranca tipo;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      // (MultaValorFixo says the figure is an amount; CodigoMulta alone does not)
      {"multa fixa", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.MultaValorFixo = true;
       }, 90, "1" "0000000000250" "00"},
      {"multa percentual", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = cmPercentual;
       }, 90, "2" "0000000025000" "00"},
      {"multa percentual com o código de valor fixo", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.CodigoMulta = cmValorFixo;
       }, 90, "2" "0000000025000" "00"},
      {"sem multa", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo&) {}, 90, "0" "0000000000000" "00"},
      {"o banco emite", cobBancoPine, [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 63,
       "00000000000"},
      {"o banco emite: código", cobBancoPine, [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; },
       108, "1"},
      {"espécie dm", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "DM"},
      {"espécie CD", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = " CD "; }, 148, "31"},
      {"aceite", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"sem SeuNumero", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SeuNumero = ""; }, 111, "DOC555    "},
      {"alterar valor", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; },
       109, "47"},
      {"instruções", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "6";
         t.Instrucao2 = " 12";
       }, 157, "0612"},
      {"desconto sem data", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorDesconto = Currency(1); }, 174,
       "000000" "0000000000100"},
      {"CEP curto", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1310-100"; }, 327, " 1310100"},
      {"mensagem sem 94", cobBancoPine, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().NomeAvalista = "Fiador";
         t.Mensagem().Add("linha");
       }, 352, "FIADOR"},
      {"Bradesco: emissão", cobBancoPineBradesco, [](TOrvoBoleto&, TOrvoTitulo&) {}, 108, "4"},
      {"Bradesco: o banco emite", cobBancoPineBradesco,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 63, "000000000000000000000000"},
      {"Bradesco: número do banco", cobBancoPineBradesco, [](TOrvoBoleto&, TOrvoTitulo&) {}, 140, "237"},
      {"Bradesco: nosso número", cobBancoPineBradesco, [](TOrvoBoleto&, TOrvoTitulo&) {}, 63,
       // the digit of "09" and the number (modulo 11, weights 2 to 7) is 2
       "00000000000" "0" "00000000555" "2" "   "},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b, c.tipo);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_GE(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(Pine, MessageModeGuarantorAndCorrespondent) {
  // "94": the first line in the detail, the others in the message record
  {
    TOrvoBoleto b;
    Preparar(b, cobBancoPine);
    TOrvoTitulo& t = Titulo(b);
    t.Instrucao2 = "94";
    t.Mensagem().Add("A");
    t.Mensagem().Add("B");
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(Pos(l[1], 352, 40), Linha(40, {{1, "A"}}));
    EXPECT_EQ(l[2], Linha(400, {{1, "20" "B"}, {395, "000003"}}));
  }
  // "94" with a single line: no message record
  {
    TOrvoBoleto b;
    Preparar(b, cobBancoPine);
    TOrvoTitulo& t = Titulo(b);
    t.Instrucao1 = "94";
    t.Mensagem().Add("A");
    EXPECT_EQ(teste::GerarEmArquivo(b, 1, 400).size(), 3u);
  }
  // six lines without "94": lines 1 to 5
  {
    TOrvoBoleto b;
    Preparar(b, cobBancoPine);
    TOrvoTitulo& t = Titulo(b);
    for (const char* m : {"um", "dois", "tres", "quatro", "cinco", "seis"}) t.Mensagem().Add(m);
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(Pos(l[2], 1, 347), "20" + Linha(69, {{1, "UM"}}) + Linha(69, {{1, "DOIS"}}) + Linha(69, {{1, "TRES"}}) +
                                     Linha(69, {{1, "QUATRO"}}) + Linha(69, {{1, "CINCO"}}));
  }
  // through Bradesco: the header still Pine's, no guarantor record
  TOrvoBoleto b;
  Preparar(b, cobBancoPineBradesco);
  TOrvoTitulo& t = Titulo(b);
  t.Sacado().SacadoAvalista().NomeAvalista = "Fiador";
  const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(Pos(l[0], 77, 18), "643BANCO PINE     ");
  EXPECT_EQ(Pos(l[1], 352, 6), "FIADOR");
  // the trailer keeps its case: it holds nothing to change
  EXPECT_EQ(l[2], Linha(400, {{1, "9"}, {395, "000003"}}));
}

TEST_F(Pine, RefusedRemittances) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    std::string mensagem;
  } recusas[] = {
      {"protesto em 120 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "Pine: DiasDeProtesto do título \"DOC555\" (120) não cabe em 2 posições"},
      {"espécie de três letras", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "CHQ"; },
       "Pine: EspecieDoc (CHQ) não cabe em 2 posições do título \"DOC555\""},
      {"instrução de três dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Instrucao1 = "123"; },
       "Pine: Instrucao1 do título \"DOC555\" (123) não cabe em 2 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b, cobBancoPine);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  Titulo();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 240 não implementado para esse Banco!");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoPine =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "12345678"}, {47, "EMPRESA X"}, {77, "643BANCO PINE"}, {95, "150325"},
                {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoPine =
    Linha(400, {{1, "102" "11222333000181" "12345678"}, {38, "DOC555"}, {63, "0000000555"}, {83, "110"},
                {95, "00000000555"}, {108, "1" "06" "140325" "S555"}, {147, "050325" "0000000015050"}, {174, "02"},
                {228, "0000000000002" "0000000000003" "0000000015000" "0000000000004"}, {378, "0000"},
                {386, "170325"}, {395, "000002"}});
const std::string kTrailerRetornoPine = Linha(400, {{1, "9"}, {395, "000003"}});

// The amount received is the amount paid at 254-266, which holds the interest of 267-279 already
// (Pine's return is Bradesco's CNAB 400 pattern, whose "valor pago" is the total the payer paid).
// A settled title of laravel-boleto's pine.ret, 0104477206: 40.614,28 paid, 1.499,38 of it
// interest; its five titles received 115.815,82, not 118.410,41.
TEST_F(Pine, Return400ReceivedIsThePaidAmountWithItsInterestInside) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoPine, ComCampos(kDetalheRetornoPine, {{254, "0000004061428" "0000000149938"}}),
               kTrailerRetornoPine});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  const TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.ValorPago, Currency(40614.28));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1499.38);
  EXPECT_EQ(t.ValorRecebido, Currency(40614.28));
}

TEST_F(Pine, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoPine, kDetalheRetornoPine,
                                      ComCampos(kDetalheRetornoPine, {{108, "2" "03"}, {174, "77"}, {378, "21AB00"}}),
                                      ComCampos(kDetalheRetornoPine, {{108, "9" "16"}, {378, "9900"}, {386, "000000"}}),
                                      kTrailerRetornoPine});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NumeroDocumento, Linha(25, {{1, "DOC555"}}));
  EXPECT_EQ(t.SeuNumero, "S555      ");
  EXPECT_EQ(t.Carteira(), "110");
  EXPECT_EQ(t.EspecieDoc, "NP");
  EXPECT_EQ(t.NossoNumero(), "0000000555");
  EXPECT_EQ(t.CaracTitulo, tcSimples);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorPago, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));  // the amount paid, its interest inside it
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  // a settled title carries no reasons, "0000" or not
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.EspecieDoc, "OU");
  EXPECT_EQ(u.CaracTitulo, tcVinculada);
  // "AB" is no number and no reason; the fifth pair is the credit date's day (17), as the bank lays it out
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "21\r\n17\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(),
            "21-Movimento para título não cadastrado no sistema \r\n17 - Outros Motivos\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.CaracTitulo, tcDireta);
  EXPECT_EQ(v.DataCredito, 0);
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(), "99-Ocorrência desconhecida na remessa.\r\n");
}

TEST_F(Pine, ReturnThroughBradescoAndRefusedReturns) {
  // through Bradesco the file is Pine's (643) and carries the correspondent's number at 95
  {
    TOrvoBoleto b;
    Preparar(b, cobBancoPineBradesco);
    teste::LerRetornoDasLinhas(b, {kHeaderRetornoPine, kDetalheRetornoPine, kTrailerRetornoPine});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(b.ListadeBoletos().GetObject(0)->NossoNumero(), "00000000555");
    EXPECT_EQ(b.ListadeBoletos().GetObject(0)->NossoNumeroCorrespondente, "00000000555");
    EXPECT_EQ(b.Banco().Numero(), 237);
  }
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoPine, {{77, "237"}}));
  linhas.Add(kTrailerRetornoPine);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "ret.txtnão é um arquivo de retorno do Banco Pine");
  Titulo();
  linhas.Clear();
  linhas.Add(ComCampos(kHeaderRetornoPine, {{27, "87654321"}}));
  linhas.Add(kDetalheRetornoPine);
  linhas.Add(kTrailerRetornoPine);
  boleto.Cedente().CodigoCedente = " 12345678";
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "Código da Empresa do arquivo inválido 87654321 c: 12345678");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // another beneficiary's document
  linhas.Clear();
  linhas.Add(kHeaderRetornoPine);
  linhas.Add(ComCampos(kDetalheRetornoPine, {{4, "11444777000161"}}));
  linhas.Add(kTrailerRetornoPine);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
  // header and trailer only: the list is cleared
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoPine, kTrailerRetornoPine});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(Pine, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 1, toRetornoRegistroConfirmado, "02", "Entrada Confirmada"},
               {c400, 2, toRetornoRegistroConfirmado, "02", "Entrada Confirmada"},
               {c400, 6, toRetornoLiquidado, "06", "Liquidação Normal"},
               {c400, 22, toRetornoAlteracaoSeuNumero, "22", "Seu número alterado"},
               {c400, 28, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira, "28",
                "Débito de Tarifas/Custas – Correspondentes"},
               {c400, 96, toRetornoTarifaInstrucao, "96", "Tarifa Sobre Instruções – Mês anterior"},
               {c400, 97, toRetornoTarifaMensalBaixasCarteira, "97", "Tarifa Sobre Baixas – Mês Anterior"},
               {c400, 5, toTipoOcorrenciaNenhum, "", ""}});
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoBaixaRejeitada, 5, "05-Solicitação de baixa para título já baixado ou liquidado"},
               {c400, toRetornoBaixaRejeitada, 7, "07 - Outros Motivos"},
               {c400, toRetornoInstrucaoRejeitada, 5, "05-Data de Vencimento inválida ou fora do prazo mínimo s"},
               {c400, toRetornoInstrucaoRejeitada, 26, "26-Espécie de documento inválida "},
               {c400, toRetornoRegistroRecusado, 3, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado "},
               {c400, toRetornoRegistroRecusado, 87, "87-Excede Prazo máximo entre emissão e vencimento"},
               {c400, toRetornoLiquidado, 3, "03 - Outros Motivos"}});
}

}  // namespace
}  // namespace orvo::boleto
