// boleto/bancos/banco_safra_test.cpp — Banco Safra: the nosso-número digit against an independent
// checker, the barcode judged by the interbank checker, the CNAB 400 and CNAB 240 remittances byte
// for byte with records laid out by hand, counts that belong to each layout object, the refused
// records, both returns read from hand-made files, and the code tables.
#include "boleto/bancos/banco_safra.h"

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
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 2 to 9 from the rightmost digit; remainder 0 gives "1", remainder 1
// gives "0", any other 11 minus it.
std::string DigitoSafra(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

class Safra : public ::testing::Test {
 protected:
  Safra() { Preparar(boleto); }
  // Agency 01234, account 01234567-8; the company code is agency, account and digit.
  static void Preparar(TOrvoBoleto& b) {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobBancoSafra);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "0";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.CodigoCedente = "01234012345678";
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "1", double valor = 150.50) {
    return teste::TituloPaulista(b, "1", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "1", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoSafra& Banco() { return dynamic_cast<TOrvoBancoSafra&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Safra, NossoNumeroDigitAgainstTheIndependentChecker) {
  bool resto0 = false, resto1 = false;
  for (int n = 1; n <= 300; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = DigitoSafra(t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    resto0 = resto0 || esperado == "1";
    resto1 = resto1 || esperado == "0";
  }
  EXPECT_TRUE(resto0 && resto1) << "both swapped remainders were met";
  TOrvoTitulo& t = Titulo("45");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "000000045");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "01234 / 012345678");
}

TEST_F(Safra, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("45");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "4229");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  // "7", agency, account and digit, nosso número and "2"
  EXPECT_EQ(barras.substr(19), "7" "01234" "01234567" "8" "000000045" "2");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

std::string DetalheSafra() {
  return Linha(400, {{1, "102" "11222333000181" "01234" "01234567" "8"}, {38, "S1"}, {63, "000000001"},
                     {102, "000 00101DOC1"}, {121, "050325" "0000000015050" "42200000" "01" "N" "010225" "0000"},
                     {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                     {219, "02" "11444777000161" "Cliente Ltda"}, {275, "Rua A 10"}, {315, "Centro"},
                     {327, "01310100" "Sao Paulo"}, {350, "SP"}, {382, "000"}, {388, "0422007000002"}});
}

TEST_F(Safra, Cnab400FileByteForByteWithCountAndTotal) {
  Titulo("1", 150.50);
  Titulo("2", 7.25);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "01234" "01234567" "8"}, {47, "EMPRESA X"},
                      {77, "422BANCO SAFRA"}, {95, "100125"}, {392, "007000001"}}),
          DetalheSafra(),
          ComCampos(DetalheSafra(), {{38, "S2"}, {63, "000000002"}, {111, "DOC2"}, {127, "0000000000725"},
                                     {395, "000003"}}),
          Linha(400, {{1, "9"}, {369, "00000002" "000000000015775" "007000004"}})});
}

TEST_F(Safra, DetailCodesByTitle) {
  // Each case changes one title; the positions it names are read from its detail record.
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"terceira instrução", [](TOrvoTitulo& t) { t.Instrucao3 = "3"; }, 106, "03"},
      {"terceira instrução: segunda é 10", [](TOrvoTitulo& t) {
         t.Instrucao3 = "3";
         t.Instrucao2 = "7";
       }, 157, "0010"},
      {"multa na entrada",
       [](TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.Instrucao1 = "16";
         t.DataMulta = rtl::EncodeDate(2025, 3, 6);
         t.ValorAbatimento = 1;
       },
       206, "060325" "0250" "000"},
      {"multa fora da entrada: abatimento",
       [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
         t.PercentualMulta = 2.5;
         t.Instrucao1 = "16";
         t.ValorAbatimento = 1;
       },
       206, "0000000000100"},
      {"baixa 5 dias depois", [](TOrvoTitulo& t) { t.DataBaixa = rtl::EncodeDate(2025, 3, 10); }, 382, "005"},
      {"juros a partir de", [](TOrvoTitulo& t) { t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6); }, 86, "060325"},
      {"desconto por dia útil", [](TOrvoTitulo& t) { t.TipoDesconto = tdValorAntecipacaoDiaUtil; }, 388, "0"},
      {"desconto percentual corrido",
       [](TOrvoTitulo& t) { t.TipoDesconto = tdPercentualSobreValorNominalDiaCorrido; }, 388, "5"},
      {"juros ao dia", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCobrarJurosMora; }, 109, "16"},
      {"valor", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; }, 109, "31"},
      {"RC", [](TOrvoTitulo& t) { t.EspecieDoc = "RC"; }, 148, "05"},
      {"outra espécie", [](TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, " X"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"outra pessoa", [](TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "03"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(t);
    rtl::TStringList remessa;
    b.Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(Safra, CountAndTotalBelongToEachLayoutObjectAndRestartAtTheHeader) {
  TOrvoBoleto outro;
  Preparar(outro);
  rtl::TStringList a, b;
  boleto.Banco().GerarRegistroHeader400(1, a);
  boleto.Banco().GerarRegistroTransacao400(Titulo("1", 5.00), a);
  outro.Banco().GerarRegistroHeader400(2, b);
  outro.Banco().GerarRegistroTransacao400(Titulo(outro, "2", 100.00), b);
  outro.Banco().GerarRegistroTransacao400(Titulo(outro, "3", 1.00), b);
  boleto.Banco().GerarRegistroTrailler400(a);
  outro.Banco().GerarRegistroTrailler400(b);
  EXPECT_EQ(Pos(a[2], 369, 23), "00000001" "000000000000500");
  EXPECT_EQ(Pos(b[3], 369, 23), "00000002" "000000000010100");
  boleto.Banco().GerarRegistroHeader400(3, a);
  EXPECT_EQ(Banco().QuantidadeTitulosRemessa(), 0);
  EXPECT_EQ(Banco().TotalTitulosRemessa(), Currency());
}

TEST_F(Safra, ValuesThatWouldNotFitAreRefusedAndNoFileIsWritten) {
  TOrvoTitulo& t = Titulo();
  t.DataBaixa = rtl::EncodeDate(2028, 3, 5);
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }),
            "Banco Safra: DataBaixa do título \"DOC1\" (1096) não cabe em 3 posições");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

TEST_F(Safra, Cnab240ThreeEntriesNumberedOneToNine) {
  for (const char* n : {"1", "2", "3"}) Titulo(n, 10.00).Mensagem().Add("Linha de " + std::string(n));
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 13u);
  EXPECT_EQ(l[0], Linha(240, {{1, "42200000         2" "11222333000181"}, {53, "01234 000001234567" "8"},
                              {73, "EMPRESA X"}, {103, "BANCO SAFRA S/A"}, {143, "1" "10012025" "000000" "000007"
                                                                                    "087" "01600"}}));
  EXPECT_EQ(l[1], Linha(240, {{1, "42200011R01  045 2" "011222333000181"}, {54, "01234 000001234567" "8"},
                              {74, "EMPRESA X"}, {184, "00000007" "10012025" "00000000"}}));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Pos(l[2 + i], 1, 17), "42200013" + foundation::InteiroComZeros(i + 1, 5) + "PQR"[i % 3] + " 01") << i;
  }
  const std::string p = Linha(240, {{1, "4220001300001P 01" "01234" "0" "000001234567" "8 " "000000001"}, {58, "12112DOC1"},
                                    {78, "05032025" "000000000001000" "01234 02N01022025" "3" "00000000"},
                                    {127, std::string(15, '0') + "0" "00000000" + std::string(45, '0') + "S1"},
                                    {221, "300 000" "09" "0000000000"}});
  EXPECT_EQ(l[2], p);
  EXPECT_EQ(l[3], Linha(240, {{1, "4220001300002Q 012" "011444777000161" "Cliente Ltda"}, {74, "Rua A 10 "},
                              {114, "Centro"}, {129, "01310" "100" "Sao Paulo"}, {152, "SP" "0" + std::string(15, '0')},
                              {210, "422" "000000001"}}));
  EXPECT_EQ(l[4], Linha(240, {{1, "4220001300003R 01" "0" + std::string(23, '0') + "0" + std::string(23, '0') +
                                      "0" + std::string(23, '0')},
                              {100, "Linha de 1"}}));
  EXPECT_EQ(l[11], Linha(240, {{1, "42200015"}, {18, "000011" "000003" "00000000000003000" + std::string(69, '0')}}));
  EXPECT_EQ(l[12], Linha(240, {{1, "42299999"}, {18, "000001" "000013" "000000"}}));
  // the same titles give the same file again
  EXPECT_EQ(teste::GerarEmArquivo(boleto, 7, 240), l);
}

TEST_F(Safra, Cnab240CodesByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int linha, pos;
    const char* esperado;
  } casos[] = {
      {"baixa: só o P, contado", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; },
       3, 1, "42200015         000003000001"},
      {"lote 60", [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Banco().SetLayoutVersaoLote(60);
         b.Cedente().ResponEmissao = tbBancoEmite;
         b.Cedente().IdentDistribuicao = tbBancoDistribui;
       }, 2, 61, "11"},
      {"sem número do documento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.NumeroDocumento.clear(); }, 2, 63, "000000001 "},
      {"juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 0.05; t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6); },
       2, 118, "1" "06032025" "000000000000005"},
      {"protesto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, 2, 221, "105"},
      {"multa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2; t.DataMulta = rtl::EncodeDate(2025, 3, 6); },
       4, 66, "2" "06032025" "000000000000200"},
      {"caucionada", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CaracTitulo = tcCaucionada; }, 5, 70,
       "000001" "00000000000001000"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    TOrvoTitulo& t = Titulo(b, "1", 10.00);
    c.mudar(b, t);
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    ASSERT_GT(l.size(), static_cast<std::size_t>(c.linha)) << c.caso;
    EXPECT_EQ(Pos(l[c.linha], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(Safra, Cnab240RefusalsMoveNoCounter) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } casos[] = {
      {"espécie", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "XX"; }, "Espécie de documento informada incorretamente!"},
      {"característica", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CaracTitulo = tcVendor; },
       "Banco Safra: característica de cobrança sem código no banco do título \"DOC1\" (aceitas: simples, vinculada, "
       "caucionada e descontada)"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.TipoDesconto = tdValorAntecipacaoDiaUtil; },
       "Banco Safra: tipo de desconto sem código no banco do título \"DOC1\" (aceitos: sem desconto, valor fixo e "
       "percentual até a data)"},
      {"pessoa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pNenhum; },
       "Banco Safra: tipo de pessoa sem código no banco (pagador do título \"DOC1\")"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(b, t);
    b.Banco().GerarRegistroHeader240(1);
    EXPECT_EQ(ExceptionMessage([&] { b.Banco().GerarRegistroTransacao240(t); }), c.mensagem) << c.caso;
    rtl::TStringList remessa;
    EXPECT_EQ(Pos(b.Banco().GerarRegistroTrailler240(remessa), 18, 29), "000002" "000000" + std::string(17, '0'))
        << c.caso;
  }
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoSafra = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01234012345678"}, {47, "EMPRESA X"},
                                                    {77, "422BANCO SAFRA"}, {95, "150325"}, {392, "009000001"}});
const std::string kDetalheRetornoSafra =
    Linha(400, {{1, "102" "11222333000181" "01234" "01234567" "8"}, {38, "S1"}, {63, "000000001"},
                {105, "050" "1" "06" "140325" "DOC1"}, {147, "050325" "0000000015050"},
                {174, "01" "0000000000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"
                      "0000000000005"},
                {296, "170325"}, {395, "000002"}});
const std::string kTrailerRetornoSafra = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Safra, Return400ReadsTheTitles) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoSafra, kDetalheRetornoSafra,
                                      ComCampos(kDetalheRetornoSafra, {{63, "000000002"}, {109, "03"}, {147, "00"},
                                                                       {296, "00"}}),
                                      kTrailerRetornoSafra});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "S1");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC1");
  EXPECT_EQ(t.NossoNumero(), "000000001");
  EXPECT_EQ(t.Carteira(), "1");
  EXPECT_EQ(t.EspecieDoc, "01");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "050\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "050 - Outros Motivos\r\n");
  EXPECT_EQ(u.Vencimento(), 0.0);
  EXPECT_EQ(u.DataCredito, 0.0);
}

TEST_F(Safra, Return400Refusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    bool le_cedente;
    const char* mensagem;
  } casos[] = {
      {"outra empresa", {ComCampos(kHeaderRetornoSafra, {{40, "9"}}), kDetalheRetornoSafra, kTrailerRetornoSafra}, false,
       "Código da Empresa do arquivo inválido"},
      {"outra conta", {kHeaderRetornoSafra, ComCampos(kDetalheRetornoSafra, {{23, "07654321"}}), kTrailerRetornoSafra},
       false, "Agencia: 01234 \\ Conta: 07654321 do arquivo não correspondem aos dados do Cedente!"},
      {"ocorrência que não é número",
       {kHeaderRetornoSafra, ComCampos(kDetalheRetornoSafra, {{109, "0X"}}), kTrailerRetornoSafra}, false,
       "Linha 2 do arquivo de retorno: ocorrência \"0X\" nas posições 109 a 110 não é um número."},
      {"linha curta", {kHeaderRetornoSafra, kDetalheRetornoSafra.substr(0, 399), kTrailerRetornoSafra}, false,
       "Linha 2 do arquivo de retorno com 399 caracteres, esperados 400."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LeCedenteRetorno = c.le_cedente;
    Titulo(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  // another company's file is read when the beneficiary comes from it
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoSafra, {{40, "9"}}), kDetalheRetornoSafra, kTrailerRetornoSafra});
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "01234012345679");
  EXPECT_EQ(boleto.Cedente().AgenciaDigito, "4");
  // another bank's file, given to the layout itself
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoSafra, {{77, "237"}}));
  linhas.Add(kTrailerRetornoSafra);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do Banco Safra");
}

const std::string kHeaderRetorno240Safra =
    Linha(240, {{1, "42200000         2" "11222333000181" "000000123"}, {53, "01234 000001234567" "8"},
                {73, "EMPRESA X"}, {143, "2" "15032025" "000000" "000009"}});
const std::string kTRetornoSafra =
    Linha(240, {{1, "4220001300001T 06"}, {38, "000000001"}, {58, "1DOC1"}, {74, "05032025" "000000000015050"},
                {106, "S1"}, {199, "000000000000150"}});
const std::string kURetornoSafra =
    Linha(240, {{1, "4220001300002U 06"},
                {18, "000000000000004" "000000000000003" "000000000000002" "000000000000001" "000000000015050"
                     "000000000015000" "000000000000020" "000000000000005" "14032025" "17032025"}});
const std::string kTrailerRetorno240Safra = Linha(240, {{1, "42299999"}});

TEST_F(Safra, Return240ReadsTheTitles) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetorno240Safra, kTRetornoSafra, kURetornoSafra,
               ComCampos(kTRetornoSafra, {{16, "03"}, {38, "000000002"}, {214, "00" "  " "13"}}),
               kURetornoSafra, kTrailerRetorno240Safra});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "000000001");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorPago, Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "00\r\n13\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "000 - Outros Motivos\r\n013 - CEP FORA DE FAIXA DA CIDADE\r\n");
  // another CNPJ, given to the layout itself, and another bank
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetorno240Safra, {{19, "11444777000161"}}));
  linhas.Add(kTrailerRetorno240Safra);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeaderRetorno240Safra, {{1, "237"}}));
  outro_banco.Add(kTrailerRetorno240Safra);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(outro_banco); }),
            "ret.txtnãoé um arquivo de retorno do Banco Safra");
}

TEST_F(Safra, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-ENTRADA CONFIRMADA"},
               {c240, 6, toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
               {c400, 77, toRetornoRecebimentoInstrucaoAlterarJuros, "77", "77-ALT. INSTR. COBR. - JUROS"},
               {c400, 99, toRetornoOutrasOcorrencias, "02", "02-ENTRADA CONFIRMADA"}});
  TOrvoBanco& banco = boleto.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(7), toRemessaAlterarExclusivoCliente);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(16), toRemessaCobrarJurosMora);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroRecusado, 1, "001-MOEDA INVÁLIDA"},
               {c400, toRetornoRegistroRecusado, 100,
                "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
               {c400, toRetornoRegistroRecusado, 115, "115 - Outros Motivos"},
               {c400, toRetornoRegistroRecusado, 0, "000 - Outros Motivos"},
               {c400, toRetornoLiquidado, 1, ""}});
}

}  // namespace
}  // namespace orvo::boleto
