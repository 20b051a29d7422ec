// boleto/bancos/banco_credisis_test.cpp — CrediSIS: the nosso-número digit against an independent
// checker, the nosso número composed with the convênio, the printed field and the barcode judged by
// the interbank checker, the CNAB 400 remittance of each convênio form and the CNAB 240 remittance
// laid out by hand, the refused records, both returns read from hand-made files, and the code tables.
#include "boleto/bancos/banco_credisis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 2 to 9 from the rightmost digit, then 2 again; remainder 0 gives "1",
// remainder 1 gives "0", any other 11 minus it.
std::string DigitoCredisis(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

class Credisis : public ::testing::Test {
 protected:
  Credisis() { Preparar(boleto); }
  // Agency 0202-5, account 12345-6, convênio 654321 (the short form).
  static void Preparar(TOrvoBoleto& b, const std::string& convenio = "654321") {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobCrediSIS);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("202");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.Convenio = convenio;
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "321", double valor = 150.50) {
    return teste::TituloPaulista(b, "1", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "321", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoCredisis& Banco() { return dynamic_cast<TOrvoBancoCredisis&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Credisis, DigitNossoNumeroAndPrintedFields) {
  const struct {
    const char* nosso_numero;
    const char* digito;
  } casos[] = {{"321", "2"}, {"28", "1"}, {"23", "0"}, {"999999", ""}, {"1", ""}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.nosso_numero);
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoCredisis(t.NossoNumero())) << c.nosso_numero;
    if (*c.digito) {
      EXPECT_EQ(DigitoCredisis(t.NossoNumero()), c.digito) << c.nosso_numero;
    }
  }
  TOrvoTitulo& t = Titulo("321");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09720202654321000321");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0979");
  EXPECT_EQ(barras.substr(19), "00000" "09720202654321000321");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "0202-5/12345-6");
  EXPECT_EQ(Banco().MontarCampoCarteira(t), "01");
  boleto.Cedente().Modalidade = "3";
  EXPECT_EQ(Banco().MontarCampoCarteira(t), "01/3");
  // the convênio's length as stored picks the composition
  const struct {
    const char* convenio;
    const char* esperado;
  } composicoes[] = {{"987", "09870000077"}, {"98765", "09876500007"}, {"9876543", "9876543000077"},
                     {"  12345  ", "000077"}};
  for (const auto& c : composicoes) {
    boleto.Cedente().Convenio = c.convenio;
    EXPECT_EQ(Banco().MontarNossoNumeroConvenio(Titulo("77")), c.esperado) << c.convenio;
  }
}

TEST_F(Credisis, Cnab400ShortConvenioFileByteForByte) {
  TOrvoTitulo& t = Titulo();
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "0202" "5" "00012345" "6" "654321" "EMPRESA X"},
                      {77, "097097CENTRALCRED"}, {95, "100125" "0000007"}, {395, "000001"}}),
          Linha(400, {{1, "102" "11222333000181" "0202" "5" "00012345" "6" "654321" "S321"},
                      {63, "65432100032" "2" "0000"}, {86, "000" + std::string(13, '0')},
                      {107, "01" "01" "DOC321"}, {121, "050325" "0000000015050" "0010000 " "DM" "N" "010225" "0700"},
                      {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                      {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A, 10,"}, {315, "CENTRO"},
                      {327, "01310100" "SAO PAULO"}, {350, "SP"}, {395, "000002"}}),
          Linha(400, {{1, "5999" "000000" "000000000000"}, {395, "000003"}}),
          Linha(400, {{1, "9"}, {395, "000004"}})});
  // without a protest the instruction 07 goes to the file and stays on the title
  EXPECT_EQ(t.Instrucao1, "07");
}

TEST_F(Credisis, Cnab400DetailCases) {
  const struct {
    const char* caso;
    const char* convenio;
    void (*mudar)(TOrvoTitulo&);
    int linha;
    int pos;
    const char* esperado;
  } casos[] = {
      {"protesto em 4 dias", "654321", [](TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 9));
         t.Instrucao2 = "5";
       }, 1, 157, "0405"},
      {"protesto em 4 dias: sem dias à parte", "654321", [](TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 9));
       }, 1, 392, "  "},
      {"protesto em 20 dias", "654321", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25)); }, 1, 157,
       "0600"},
      {"protesto em 20 dias: os dias", "654321", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25)); },
       1, 392, "20"},
      {"sem protesto", "654321", [](TOrvoTitulo& t) { t.Instrucao2 = "3"; }, 1, 157, "0703"},
      {"desconto datado antes de 2000", "654321", [](TOrvoTitulo& t) {
         t.ValorDesconto = Currency(1);
         t.DataDesconto = rtl::EncodeDate(1999, 12, 31);
       }, 1, 174, "777777"},
      {"duplicata mercantil por indicação", "654321", [](TOrvoTitulo& t) { t.EspecieDoc = "DMI"; }, 1, 148, "03"},
      {"carteira 11: o banco numera", "654321", [](TOrvoTitulo& t) { t.SetCarteira("11"); }, 1, 63,
       "00000000000 "},
      {"convênio longo", "1234567", [](TOrvoTitulo&) {}, 1, 1, "7"},
      {"convênio longo: nosso número", "1234567", [](TOrvoTitulo&) {}, 1, 32, "1234567" "S321"},
      {"convênio longo: nosso número sem dígito", "1234567", [](TOrvoTitulo&) {}, 1, 64, "00001234567000321" "0000"},
      {"multa", "654321", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 2, 1, "5992" "060325" "000000000200"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b, c.convenio);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 4u) << c.caso;
    EXPECT_EQ(Pos(l[c.linha], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"instrução que contradiz o protesto", [](TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 9));
         t.Instrucao1 = "06";
       }, "CrediSIS: Instrucao1 \"06\" contradiz o protesto em 4 dias do título \"DOC321\""},
      {"protesto em 120 dias", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "CrediSIS: DiasDeProtesto do título \"DOC321\" (120) não cabe em 2 posições"},
      {"carteira que não é número", [](TOrvoTitulo& t) { t.SetCarteira("X"); },
       "CrediSIS: Carteira \"X\" não é um número do título \"DOC321\""},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    orvo::testing::TempDir pasta;
    b.DirArqRemessa = pasta.path().string();
    EXPECT_EQ(ExceptionMessage([&] { b.GerarRemessa(1); }), c.mensagem) << c.caso;
    EXPECT_TRUE(std::filesystem::is_empty(pasta.path())) << c.caso;
  }
}

TEST_F(Credisis, Cnab240OfTwoTitles) {
  boleto.Cedente().Nome = "Café Sul";
  TOrvoTitulo& t = Titulo("321");
  t.ValorMoraJuros = 2.25;
  t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  t.EspecieDoc = "DMI";
  t.Sacado().CEP = "88015-100";
  Titulo("322");
  boleto.LayoutRemessa = c240;
  for (int vez = 0; vez < 2; ++vez) {
    const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0], Linha(240, {{1, "09700000         2" "11222333000181" "00000000000000654321" "00202" " "
                                    "000000012345" "6" " " "CAFe SUL"},
                                {103, "097CENTRALCREDI"}, {143, "1" "10012025" "000000" "000007" "101"}, {223, "CSP"}}));
    EXPECT_EQ(l[1], Linha(240, {{1, "09700011R01  060 2" "011222333000181" "00000000000000654321" "00202" " "
                                    "000000012345" "6" " " + rtl::Utf8ToCp1252("Café Sul")},
                                {184, "00000007" "10012025"}}));
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(Pos(l[2 + i], 1, 17), "09700013" + foundation::InteiroComZeros(i + 1, 5) + "PQR"[i % 3] + " 01") << i;
    EXPECT_EQ(Pos(l[2], 38, 20), "09720202654321000321");
    EXPECT_EQ(Pos(l[2], 107, 2), "03");
    EXPECT_EQ(Pos(l[2], 118, 24), "1" "06032025" "000000000022500");
    EXPECT_EQ(Pos(l[2], 142, 24), "0" "00000000" + std::string(15, '0'));
    EXPECT_EQ(Pos(l[2], 221, 3), "300");
    EXPECT_EQ(Pos(l[3], 129, 8), "88015" "100");
    EXPECT_EQ(Pos(l[3], 210, 23), "097" "09720202654321000321");
    EXPECT_EQ(Pos(l[4], 18, 24), "0" "00000000" + std::string(15, ' '));
    EXPECT_EQ(Pos(l[4], 66, 24), "1" + std::string(8, ' ') + std::string(15, '0'));
    EXPECT_EQ(l[8], Linha(240, {{1, "09700015"}, {18, "000008" "000000" + std::string(17, '0')}}));
    EXPECT_EQ(l[9], Linha(240, {{1, "09799999"}, {18, "000001" "000010"}}));
  }
  // the title keeps its species: the second file above is the first one again
  EXPECT_EQ(t.EspecieDoc, "DMI");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoCredisis =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "0202" "5" "00012345" "6" "654321" "EMPRESA X"},
                {77, "097097CENTRALCRED"}, {95, "150325" "0000009"}, {150, "1234567"}, {395, "000001"}});
const std::string kDetalheRetornoCredisis =
    Linha(400, {{1, "102" "11222333000181" "0202" "5" "00012345" "6" "654321" "S321"},
                {63, "00000000321" "2"}, {81, "00"}, {87, "00"}, {107, "01" "06" "140325" "DOC321"},
                {147, "050325" "0000000015050"}, {176, "170325" "0000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"},
                {395, "000002"}});
const std::string kTrailerRetornoCredisis = Linha(400, {{1, "9"}, {395, "000005"}});

TEST_F(Credisis, Return400OfEachConvenioForm) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoCredisis, kDetalheRetornoCredisis,
                                      ComCampos(kDetalheRetornoCredisis, {{1, "7"}, {109, "03"}, {81, "21"}}),
                                      ComCampos(kDetalheRetornoCredisis, {{109, "03"}, {81, "21"}}),
                                      kTrailerRetornoCredisis});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2) << "a detail 7 is not read with a short convênio";
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000321");
  EXPECT_EQ(t.Carteira(), "01");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.CodigoLiquidacao, "6");
  EXPECT_EQ(t.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoComandoRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "21\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "21-Carteira inválida\r\n");
  // the layout's width of 6 is back, so a new title is 6 digits again
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 6);
  EXPECT_EQ(Titulo("5").NossoNumero(), "000005");

  // a long convênio reads the details 1 and 7, the nosso número from 71
  TOrvoBoleto b;
  Preparar(b, "1234567");
  const std::string longo = ComCampos(kDetalheRetornoCredisis, {{71, "0000000321"}});
  teste::LerRetornoDasLinhas(b, {kHeaderRetornoCredisis, longo, ComCampos(longo, {{1, "7"}}), kTrailerRetornoCredisis});
  ASSERT_EQ(b.ListadeBoletos().Count(), 2);
  EXPECT_EQ(b.ListadeBoletos().GetObject(1)->NossoNumero(), "00000000000000000321");
  EXPECT_EQ(b.ListadeBoletos().GetObject(1)->CodigoLiquidacao, "06");
  EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 6);

  // refused: another bank, another account (the width is back also then)
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoCredisis, {{77, "001"}}));
  linhas.Add(kTrailerRetornoCredisis);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do CrediSIS");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 6);
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoCredisis, {{32, "00099999"}}),
                                                  kDetalheRetornoCredisis, kTrailerRetornoCredisis});
            }),
            "Agencia: 0202 \\ Conta: 00099999 do arquivo não correspondem aos dados do Cedente!");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 6);
}

const std::string kHeaderRetorno240Credisis =
    Linha(240, {{1, "09700000"}, {18, "2" "11222333000181" "000654321"}, {73, "EMPRESA X"}, {143, "2" "15032025"},
                {158, "000009"}});
const std::string kTRetornoCredisis =
    Linha(240, {{1, "0970001300001T 02"}, {52, "000321" "1" "DOC321"}, {74, "05032025" "000000000015050"},
                {106, "S321"}, {199, "000000000000150" "09"}});
const std::string kURetornoCredisis =
    Linha(240, {{1, "0970001300002U 02"}, {18, "000000000000004"}, {78, "000000000015000"}, {138, "14032025" "17032025"}});

TEST_F(Credisis, Return240) {
  boleto.LayoutRemessa = c240;
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetorno240Credisis, Linha(240, {{1, "09700011"}}), kTRetornoCredisis, kURetornoCredisis,
               ComCampos(kURetornoCredisis, {{14, "Y"}, {78, "000000000099999"}}),
               ComCampos(kTRetornoCredisis, {{59, std::string(15, ' ')}}), kURetornoCredisis,
               Linha(240, {{1, "09799999"}})});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "000321");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "09\r\n");
  EXPECT_EQ(t.ValorRecebido, Currency(150.00)) << "a segment Y is skipped";
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->NumeroDocumento, "000321");
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetorno240Credisis, {{19, "11444777000161"}}));
  linhas.Add(Linha(240, {{1, "09700011"}}));
  linhas.Add(Linha(240, {{1, "09799999"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }), "CNPJ\\CPF do arquivo inválido");
}

TEST_F(Credisis, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 24, toRetornoProtestoSustado, "24", "24-Sustar Protesto"},
               {c400, 97, toRetornoProtestoSustado, "24", "24-Sustar Protesto"},
               {c400, 3, toRetornoComandoRecusado, "03", "03-Comando recusado"},
               {c400, 7, toRetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
               {c400, 9, toRetornoBaixaAutomatica, "09", "09-Baixa de Título"},
               {c400, 50, toRetornoOutrasOcorrencias, "02", "02-Confirmação de Entrada de Título"},
               {c240, 6, toRetornoLiquidado, "06", "06 – Liquidação"},
               {c240, 3, toRetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"}});
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoDespesasSustacaoProtesto), "97");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoRegistroRecusado), "03");
  teste::VerificarMotivosNumericos(
      boleto, {{c240, toRetornoBaixaAutomatica, 15, "15-Título Excluído"},
               {c400, toRetornoBaixaAutomatica, 15, "15-Protestado"},
               {c240, toRetornoBaixaAutomatica, 1, "Por saldo"},
               {c400, toRetornoBaixaAutomatica, 1, ""},
               {c400, toRetornoComandoRecusado, 67, "66-Título/carne rejeitado"},
               {c240, toRetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
               {c240, toRetornoRegistroRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo "},
               {c240, toRetornoDebitoTarifas, 21, ""}});
}

}  // namespace
}  // namespace orvo::boleto
