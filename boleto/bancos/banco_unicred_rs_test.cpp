// boleto/bancos/banco_unicred_rs_test.cpp — Unicred RS: the nosso-número digit against an
// independent checker, the barcode judged by the interbank checker, the CNAB 400 and CNAB 240
// remittances laid out by hand, both returns read from hand-made files, and the code tables.
#include "boleto/bancos/banco_unicred_rs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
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

class UnicredRS : public ::testing::Test {
 protected:
  UnicredRS() { Preparar(boleto); }
  // Agency 1234-5, account 1234567-8, beneficiary code 987654.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobUnicredRS, "1234", "5", "1234567", "8");
    c.CodigoCedente = "987654";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "1234", double valor = 150.50) {
    return teste::TituloPaulista(b, "109", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "1234", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBoleto boleto;
};

TEST_F(UnicredRS, NossoNumeroDigitOverCarteiraAndNumber) {
  // carteira "109" enters the digit as "09"; the remainders 1 and 0 give "0"
  bool resto1 = false, resto0 = false;
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11Zero("09" + t.NossoNumero(), 7);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), esperado) << n;
    int soma = 0, peso = 2;
    const std::string base = "09" + t.NossoNumero();
    for (auto it = base.rbegin(); it != base.rend(); ++it, peso = peso == 7 ? 2 : peso + 1) soma += (*it - '0') * peso;
    resto1 = resto1 || soma % 11 == 1;
    resto0 = resto0 || soma % 11 == 0;
  }
  EXPECT_TRUE(resto1 && resto0);
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(Titulo("1")), "0");  // remainder 1
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("1234")), "09/0000001234-4");
  TOrvoTitulo& curta = Titulo("1234");
  curta.SetCarteira("9");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(curta), "09/0000001234-4");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(curta), "1234-5/1234567-8");
}

TEST_F(UnicredRS, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "0919");
  // agency, the last ten of account and digit, nosso número and its digit
  EXPECT_EQ(barras.substr(19), "1234" "0012345678" "0000001234" "4");
  const std::vector<std::string> codigos = teste::ConferirSlips(
      boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(codigos[0], barras);
}

// The detail of NN 1234 (digit 4), carteira 109, 150,50 due 05/03/2025, laid out by hand.
std::string DetalheUnicredRS() {
  return Linha(400, {{1, "1" "01234" "5" "000001234567" "8" "0" "109" "01234" "1234567" "8" "S1234"},
                     {63, "091" "00" "000000000012344" "0000000000" "0"},
                     {106, "0"}, {109, "01" "DOC1234"}, {121, "050325" "0000000015050" "00000000000" "010225" "0000"},
                     {161, std::string(13, '0') + "000000" + std::string(13, '0') + "0000001234" "4" "00" +
                               std::string(13, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {355, "SP"}, {395, "000002"}});
}

TEST_F(UnicredRS, Cnab400FileByteForByte) {
  Titulo();
  boleto.LayoutRemessa = c400;
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 400),
                       {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000000987654" "EMPRESA X"},
                                    {77, "091UNICRED"}, {95, "100125"}, {108, "113" "0000007"}, {395, "000001"}}),
                        DetalheUnicredRS(), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(UnicredRS, Cnab400DetailCodesByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 68,
       "000000000000000"},
      {"banco emite, nosso número do fim", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; },
       193, "00000000000"},
      {"CEP com hífen dá seus oito dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "88015-100"; }, 327,
       "88015100"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"protesto em 10 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15)); }, 157,
       "0610"},
      {"juros e desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.05;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = 1.50;
       }, 161, "0000000000005" "010325" "0000000000150"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c400;
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(UnicredRS, Cnab400MessageRecordOfTwoToFiveLines) {
  TOrvoTitulo& t = Titulo();
  t.Mensagem().Add("primeira linha fica no boleto");
  t.Mensagem().Add("Não receber após o vencimento");
  t.Mensagem().Add("Multa de 2%");
  boleto.LayoutRemessa = c400;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2], Linha(400, {{1, "2" "NAO RECEBER APOS O VENCIMENTO"}, {82, "MULTA DE 2%"},
                              {322, "000000" + std::string(13, '0') + "000000" + std::string(13, '0')},
                              {367, "109" "01234" "1234567" "8" "00000001234" "4" "000003"}}));
  EXPECT_EQ(l[3], Linha(400, {{1, "9"}, {395, "000004"}}));
  // one line stays on the slip only
  TOrvoBoleto b;
  Preparar(b);
  b.LayoutRemessa = c400;
  Titulo(b).Mensagem().Add("uma linha");
  EXPECT_EQ(teste::GerarEmArquivo(b, 1, 400).size(), 3u);
}

TEST_F(UnicredRS, Cnab400RefusesWhatHasNoPlace) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "UNICRED (091): CEP do título \"DOC1234\" (013101000) não cabe em 8 posições"},
      {"dígito de duas letras", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito = "10"; },
       "UNICRED (091): ContaDigito (10) não cabe em 1 posição"},
      {"protesto em 120 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "UNICRED (091): DiasDeProtesto do título \"DOC1234\" (120) não cabe em 2 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c400;
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
}

TEST_F(UnicredRS, Cnab240SegmentsNumberedAsWrittenAndCountedByTheTrailer) {
  Titulo("1").PercentualMulta = 2;
  Titulo("2", 10.00);
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  const std::string conta = "01234" "5" "00000000987654" "Empresa x";
  teste::EsperarLinhas(
      l, {Linha(240, {{1, "09100000         2" "11222333000181" + std::string(20, '0') + conta},
                      {103, "UNICRED"}, {143, "1" "10012025" "000000" "000007" "000" "00000"},
                      {192, "REMESSA-PRODUCAO"}}),
          Linha(240, {{1, "09100011R01  000 2" "011222333000181" + std::string(20, '0') + conta},
                      {184, "00000007" "10012025" "00000000"}}),
          Linha(240, {{1, "0910001300001P 01" "01234" "5" "000001234567" "8" "0" "00000000010"},
                      {57, "10"}, {63, "DOC1"}, {78, "05032025" "000000000015050"}, {107, "N N" "01022025" "5"},
                      {127, std::string(15, '0') + "0" "00000000" + std::string(15, '0')},
                      {181, std::string(15, '0') + "S1"}, {221, "300"}, {228, "09" + std::string(10, '0')}}),
          Linha(240, {{1, "0910001300002Q 01" "2" "011444777000161" "Cliente Ltda"},
                      {74, "Rua A 10"}, {114, "Centro"}, {129, "01310100" "Sao Paulo"}, {152, "SP" "0" + std::string(15, '0')}}),
          Linha(240, {{1, "0910001300003R 01"}, {66, "1"}, {75, "000000000000301"}}),
          Linha(240, {{1, "0910001300004P 01" "01234" "5" "000001234567" "8" "0" "00000000028"},
                      {57, "10"}, {63, "DOC2"}, {78, "05032025" "000000000001000"}, {107, "N N" "01022025" "5"},
                      {127, std::string(15, '0') + "0" "00000000" + std::string(15, '0')},
                      {181, std::string(15, '0') + "S2"}, {221, "300"}, {228, "09" + std::string(10, '0')}}),
          Linha(240, {{1, "0910001300005Q 01" "2" "011444777000161" "Cliente Ltda"},
                      {74, "Rua A 10"}, {114, "Centro"}, {129, "01310100" "Sao Paulo"}, {152, "SP" "0" + std::string(15, '0')}}),
          Linha(240, {{1, "09100015         000007" "000002" "00000000000016050"},
                      {47, "000000" + std::string(17, '0') + "000000" + std::string(17, '0') + "000000" + std::string(17, '0')}}),
          Linha(240, {{1, "09199999         000001" "000009" "000000"}})});
  // the same titles give the same file again
  EXPECT_EQ(teste::GerarEmArquivo(boleto, 7, 240), l);
}

TEST_F(UnicredRS, Cnab240CodesByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 38, "00000000000"},
      {"isento com juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 1.50; }, 118,
       "5        000000000000150"},
      {"taxa mensal", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; }, 118, "2"},
      {"protesto em 10 dias úteis", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetTipoDiasProtesto(diUteis);
         t.SetDiasDeProtesto(10);
       }, 221, "210"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.CodigoDesconto = cdValorFixo;
         t.ValorDesconto = 2.00;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 142, "1" "01032025" "000000000000200"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 16, "02"},
      {"avalista com documento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "123.456.789-09";
         t.Sacado().SacadoAvalista().NomeAvalista = "Fiador";
       }, -154, "1" "000012345678909" "Fiador"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    // a negative position is one of segment Q
    const std::string& linha = c.pos > 0 ? l[2] : l[3];
    const int pos = c.pos > 0 ? c.pos : -c.pos;
    EXPECT_EQ(Pos(linha, pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  // the fine of each code
  const struct {
    TOrvoCodigoMulta codigo;
    bool valor_fixo;
    double multa;
    const char* esperado;
  } multas[] = {{cmValorFixo, true, 5.00, "1" "        " "000000000000500"},
                {cmValorFixo, false, 2.00, "1" "        " "000000000000301"},
                {cmPercentual, false, 2.50, "2" "        " "000000000000250"},
                {cmIsento, false, 2.00, "3" "        " "000000000000000"}};
  for (const auto& m : multas) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    TOrvoTitulo& t = Titulo(b);
    t.CodigoMulta = m.codigo;
    t.MultaValorFixo = m.valor_fixo;
    t.PercentualMulta = m.multa;
    EXPECT_EQ(Pos(teste::GerarEmArquivo(b, 1, 240)[4], 66, 24), m.esperado) << m.esperado;
  }
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeader400UnicredRS =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000987654" "EMPRESA X"}, {77, "091UNICRED"},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalhe400UnicredRS =
    Linha(400, {{1, "102" "11222333000181"}, {22, "109"}, {26, "1234" "000001234567" "8"},
                {71, "0000001234"}, {109, "06" "140325" "DOC1234"}, {147, "050325" "0000000015050" "237" "0001"},
                {176, "0000000000150"}, {254, "0000000015000"}, {296, "170325"}, {319, "00" "15"}, {395, "000002"}});
const std::string kTrailer400UnicredRS = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(UnicredRS, Return400ReadsTheTitles) {
  teste::LerRetornoDasLinhas(boleto, {kHeader400UnicredRS, kDetalhe400UnicredRS, kTrailer400UnicredRS});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "0000001234");
  EXPECT_EQ(t.Carteira(), "109");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n15\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "00-Titulo pago com dinheiro\r\n15-Titulo pago com cheque\r\n");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));

  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    bool le_cedente;
    const char* mensagem;
  } recusas[] = {
      {"outro banco", {ComCampos(kHeader400UnicredRS, {{77, "001"}}), kDetalhe400UnicredRS, kTrailer400UnicredRS}, false,
       "Arquivo de retorno de banco diferente do Cedente"},
      {"outra conta", {kHeader400UnicredRS, ComCampos(kDetalhe400UnicredRS, {{30, "000007654321"}}), kTrailer400UnicredRS},
       false, "Agencia: 1234 \\ Conta: 000007654321 do arquivo não correspondem aos dados do Cedente!"},
      {"outro código da empresa",
       {ComCampos(kHeader400UnicredRS, {{27, "00000000000000111111"}}), kDetalhe400UnicredRS, kTrailer400UnicredRS},
       false, "Código da Empresa do arquivo inválido"},
      {"ocorrência que não é número",
       {kHeader400UnicredRS, ComCampos(kDetalhe400UnicredRS, {{109, "X6"}}), kTrailer400UnicredRS}, false,
       "Linha 2 do arquivo de retorno: código de ocorrência \"X6\" inválido."},
      {"arquivo cortado", {kHeader400UnicredRS, kDetalhe400UnicredRS.substr(0, 300)}, false,
       "Linha 2 do arquivo de retorno com 300 caracteres, esperados 400."},
      {"só o header", {kHeader400UnicredRS}, false,
       "Arquivo de retorno incompleto: 1 linha(s), esperados o header e ao menos o trailer."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    b.LeCedenteRetorno = c.le_cedente;
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  // reading the beneficiary from the file accepts another company code
  TOrvoBoleto b;
  Preparar(b);
  b.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(
      b, {ComCampos(kHeader400UnicredRS, {{27, "00000000000000111111"}}), kDetalhe400UnicredRS, kTrailer400UnicredRS});
  EXPECT_EQ(b.Cedente().CodigoCedente, "00000000000000111111");
  EXPECT_EQ(b.ListadeBoletos().Count(), 1);
}

const std::string kHeader240UnicredRS =
    Linha(240, {{1, "09100000         2" "11222333000181"}, {53, "01234" "5" "00000000987654" "EMPRESA X"},
                {103, "UNICRED"}, {143, "2" "15032025"}, {158, "000009"}});
const std::string kLote240UnicredRS = Linha(240, {{1, "09100011T01  000 2" "011222333000181"}});
const std::string kT240UnicredRS =
    Linha(240, {{1, "0910001300001T 03"}, {39, "109" "    " "0000001234"}, {58, "1" "DOC1234"},
                {74, "05032025" "000000000015050"}, {106, "S1234"}, {199, "000000000000150" "08" "  " "99" "00" "  "}});
const std::string kU240UnicredRS =
    Linha(240, {{1, "0910001300002U 03"}, {18, "000000000000004"}, {78, "000000000015000"}, {138, "14032025" "17032025"}});
const std::string kTrailerLote240UnicredRS = Linha(240, {{1, "09100015"}});
const std::string kTrailer240UnicredRS = Linha(240, {{1, "09199999"}});

TEST_F(UnicredRS, Return240ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(boleto, {kHeader240UnicredRS, kLote240UnicredRS, kT240UnicredRS,
                                      kU240UnicredRS, kTrailerLote240UnicredRS, kTrailer240UnicredRS});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "0000001234");
  EXPECT_EQ(t.Carteira(), "109");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  // blanks and "00" are no reasons
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "08\r\n99\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "08-Nosso Número Inválido\r\n99 - Outros Motivos\r\n");
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));

  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    bool le_cedente;
    const char* mensagem;
  } recusas[] = {
      {"outro CNPJ",
       {ComCampos(kHeader240UnicredRS, {{19, "11444777000161"}}), kLote240UnicredRS, kTrailer240UnicredRS}, false,
       "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!"},
      {"ocorrência que não é número",
       {kHeader240UnicredRS, kLote240UnicredRS, ComCampos(kT240UnicredRS, {{16, "0X"}}), kTrailer240UnicredRS}, false,
       "Linha 3 do arquivo de retorno: ocorrência \"0X\" nas posições 16 a 17 não é um número."},
      {"motivo que não é número",
       {kHeader240UnicredRS, kLote240UnicredRS, ComCampos(kT240UnicredRS, {{216, "A1"}}), kTrailer240UnicredRS}, false,
       "Linha 3 do arquivo de retorno: código \"A1\" nas posições 216 a 217 não é um número."},
      {"header do lote curto", {kHeader240UnicredRS, kLote240UnicredRS.substr(0, 200), kTrailer240UnicredRS}, false,
       "Linha 2 do arquivo de retorno com 200 caracteres, esperados 240."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    b.LeCedenteRetorno = c.le_cedente;
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  // header and trailer alone: a file without titles
  teste::LerRetornoDasLinhas(boleto, {kHeader240UnicredRS, kTrailer240UnicredRS});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  // reading the beneficiary from the file takes the code from the header
  TOrvoBoleto b;
  Preparar(b);
  b.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(b, {ComCampos(kHeader240UnicredRS, {{19, "11444777000161"}, {59, "00000000111111"}}),
                                 kLote240UnicredRS, kT240UnicredRS, kU240UnicredRS, kTrailer240UnicredRS});
  EXPECT_EQ(b.Cedente().CodigoCedente, "00000000111111");
  EXPECT_EQ(b.ListadeBoletos().Count(), 1);
}

TEST_F(UnicredRS, CodeTables) {
  teste::VerificarOcorrencias(boleto, {{c240, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
                                       {c400, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
                                       {c400, 33, toRetornoRecebimentoInstrucaoAlterarDados, "33",
                                        "33-Confirmação Pedido Alteração Outros Dados"},
                                       {c240, 50, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaAlterarNumeroControle, "01", "08"},
                                          {toRemessaCancelarInstrucaoProtesto, "11", "19"},
                                          {toRemessaCancelarInstrucaoProtestoBaixa, "25", "18"},
                                          {toRemessaAlterarDadosPagador, "23", "01"},
                                          {toRemessaExcluirNegativacaoManterEmCarteira, "01", "47"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), toRemessaProtestoFinsFalimentares);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(69), toRemessaCancelarRateioCredito);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(70), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c240, toRetornoRegistroRecusado, 99, "99 - Outros Motivos"},
               {c240, toRetornoRegistroRecusado, 1, "01 - Código do Banco Inválido"},
               {c240, toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
               {c240, toRetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
               {c240, toRetornoLiquidado, 5, ""},
               {c400, toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
               {c400, toRetornoBaixaRejeitada, 70, "70 - Outros Motivos"},
               {c400, toRetornoDesagendamentoDebitoAutomatico, 0, "00 - Outros Motivos"},
               {c400, toRetornoVencimentoAlterado, 3, "03 - Outros Motivos"}});
}

}  // namespace
}  // namespace orvo::boleto
