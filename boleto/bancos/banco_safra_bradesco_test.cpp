// boleto/bancos/banco_safra_bradesco_test.cpp — Banco Safra through Bradesco: the nosso-número
// digit against an independent modulo-11 checker, the barcode judged by the interbank checker,
// the CNAB 400 remittance byte for byte with the count and total of its own titles, the refused
// records and CNAB 240, the return read from hand-made files, and the code tables.
#include "boleto/bancos/banco_safra_bradesco.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::DigitoMod11P;
using teste::Linha;
using teste::Pos;

class SafraBradesco : public ::testing::Test {
 protected:
  SafraBradesco() { Preparar(boleto); }
  static void Preparar(TOrvoBoleto& b) {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobSafraBradesco);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    // agency, a zero, account, a zero and the account's digit
    c.CodigoCedente = "12340123456708";
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero, double valor) {
    return teste::TituloPaulista(b, "09", rtl::EncodeDate(2025, 2, 1), "dm", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "1", double valor = 5.00) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoSafraBradesco& Banco() { return dynamic_cast<TOrvoBancoSafraBradesco&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(SafraBradesco, NossoNumeroDigitAgainstTheIndependentChecker) {
  // carteira, year of issue and number: "09" "25" and the 9 digits
  const struct {
    const char* nosso_numero;
    const char* digito;
  } casos[] = {{"1", "8"}, {"5", "0"}, {"14", "P"}, {"45", "P"}, {"13", "1"}, {"123456789", ""}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.nosso_numero);
    const std::string base = "0925" + t.NossoNumero();
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoMod11P(base)) << c.nosso_numero;
    if (*c.digito) {
      EXPECT_EQ(DigitoMod11P(base), c.digito) << c.nosso_numero;
    }
  }
  // 111 = 4*2 + 1*3 + 5*5 + 2*6 + 9*7; 111 mod 11 = 1
  TOrvoTitulo& t = Titulo("14");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/25 000000014-P");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/1234567-8");
}

TEST_F(SafraBradesco, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("1", 150.50);
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "2379");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  // agency, carteira, year, nosso número, account and a zero
  EXPECT_EQ(barras.substr(19), "1234" "09" "25" "000000001" "1234567" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(SafraBradesco, Cnab400FileByteForByteWithCountAndTotal) {
  TOrvoTitulo& a = Titulo("1", 5.00);
  a.PercentualMulta = 3.5;
  a.DataMulta = rtl::EncodeDate(2025, 3, 6);
  Titulo("14", 7.25);
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(boleto.GerarRemessa(7)));
  teste::EsperarLargura(l, 400);
  ASSERT_EQ(l.size(), 4u);
  const std::string detalhe =
      Linha(400, {{1, "102" "11222333000181" "12340123456708"}, {63, "000000001"}, {102, "000 00101"},
                  {111, "S1"}, {121, "050325" "0000000000500" "237" "12345" "01" "N" "010225" "0000"},
                  {161, "0000000000000" "000000" "0000000000000" "0000000000000" "060325" "0350" "000"},
                  {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10"}, {315, "CENTRO"},
                  {327, "01310100" "SAO PAULO"}, {350, "SP"}, {389, "422" "007" "000002"}});
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "12340123456708"}, {47, "EMPRESA X"},
                      {77, "422BANCO SAFRA"}, {95, "100125"}, {392, "007000001"}}),
          detalhe,
          ComCampos(detalhe, {{63, "000000014"}, {111, "S14"}, {127, "0000000000725"}, {206, "000000" "0000"},
                              {395, "000003"}}),
          Linha(400, {{1, "9"}, {369, "00000002" "000000000001225" "007000004"}})});
}

TEST_F(SafraBradesco, DetailCodesByTitle) {
  // Each case changes one title; the positions it names are read from its detail record.
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"juros", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCobrarJurosMora; }, 109, "16"},
      {"valor", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; }, 109, "31"},
      {"sem código", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtesto; }, 109, "01"},
      {"DS", [](TOrvoTitulo& t) { t.EspecieDoc = "ds"; }, 148, "09"},
      {"DMI", [](TOrvoTitulo& t) { t.EspecieDoc = "DMI"; }, 148, "DM"},
      {"X", [](TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, " X"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"vinculada", [](TOrvoTitulo& t) { t.CaracTitulo = tcVinculada; }, 108, "2"},
      {"pessoa física", [](TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 2, "01"},
      {"outra pessoa", [](TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "03"},
      {"protesto com instrução 10",
       [](TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
         t.Instrucao2 = "10";
       },
       106, "10" "1" "01"},
      {"protesto sem instrução 10", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15)); }, 106, "00"},
      {"abatimento", [](TOrvoTitulo& t) { t.ValorAbatimento = 1.23; }, 216, "123"},
      {"desconto",
       [](TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = 1.5;
       },
       174, "010325" "0000000000150"},
      {"multa 2", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 212, "0200"},
      {"instruções", [](TOrvoTitulo& t) { t.Instrucao1 = "6"; t.Instrucao2 = "7"; }, 157, "0607"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b, "1", 5.00);
    c.mudar(t);
    rtl::TStringList remessa;
    b.Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(SafraBradesco, RecordsThatWouldNotFitAreRefusedAndNoFileIsWritten) {
  // a characteristic without a code would leave position 108 empty; an abatement of 10,00 has no
  // room in its three positions; a beneficiary code of 15 digits none in its 14
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } casos[] = {
      {"caução", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CaracTitulo = tcCaucionada; },
       "Banco Safra: característica de cobrança sem código no banco do título \"DOC1\" (aceitas: simples e vinculada)"},
      {"abatimento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorAbatimento = 10; }, "ValorAbatimento do título \"DOC1\""},
      {"código", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CodigoCedente = "123401234567089"; }, "CodigoCedente"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b, "1", 5.00));
    orvo::testing::TempDir pasta;
    b.DirArqRemessa = pasta.path().string();
    const std::string mensagem = ExceptionMessage([&] { b.GerarRemessa(1); });
    EXPECT_NE(mensagem.find(c.mensagem), std::string::npos) << c.caso << ": " << mensagem;
    EXPECT_NE(mensagem.find("Banco Safra"), std::string::npos) << c.caso << ": " << mensagem;
    EXPECT_TRUE(std::filesystem::is_empty(pasta.path())) << c.caso;
  }
}

TEST_F(SafraBradesco, CountAndTotalBelongToEachLayoutObjectAndRestartAtTheHeader) {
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
  // a new header starts the count again
  boleto.Banco().GerarRegistroHeader400(3, a);
  EXPECT_EQ(Banco().QuantidadeTitulosRemessa(), 0);
  EXPECT_EQ(Banco().TotalTitulosRemessa(), Currency());
}

TEST_F(SafraBradesco, Cnab240IsRefusedAndNoFileIsWritten) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeaderRetorno = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "12340123456708"}, {47, "EMPRESA X"},
                                               {77, "422BANCO SAFRA"}, {95, "150325"}, {392, "009000001"}});
const std::string kDetalheRetorno =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S1"}, {63, "000000014"}, {105, "050" "9" "06" "140325"},
                {117, "DOC14"}, {147, "050325" "0000000015050"}, {176, "0000000000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"
                      "0000000000005"},
                {296, "170325"}, {395, "000002"}});
const std::string kTrailerRetorno = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(SafraBradesco, ReturnReadsTheTitlesOfTheFile) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetorno, kDetalheRetorno,
                                      ComCampos(kDetalheRetorno, {{63, "000000015"}, {105, "000"}, {109, "02"},
                                                                  {147, "00"}, {296, "000000"}}),
                                      kTrailerRetorno});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "S1");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC14");
  EXPECT_EQ(t.NossoNumero(), "000000014");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "050");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "050-Abatimento Com Valor Para Operacao \"01\" (Entrada de Título)");
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  // no reason, no due date, no credit date
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(u.Vencimento(), 0.0);
  EXPECT_EQ(u.DataCredito, 0.0);
}

TEST_F(SafraBradesco, ReturnRefusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    bool le_cedente;
    const char* mensagem;
  } casos[] = {
      {"outro banco", {ComCampos(kHeaderRetorno, {{77, "237"}}), kDetalheRetorno, kTrailerRetorno}, false,
       " não é um arquivo de retorno do Banco Safra"},
      {"outra empresa", {ComCampos(kHeaderRetorno, {{31, "9"}}), kDetalheRetorno, kTrailerRetorno}, false,
       "Código da Empresa do arquivo inválido."},
      {"outra conta", {ComCampos(kHeaderRetorno, {{32, "7654321"}}), kDetalheRetorno, kTrailerRetorno}, false,
       "do arquivo não correspondem aos dados do Cedente!"},
      {"valor que não é número", {kHeaderRetorno, ComCampos(kDetalheRetorno, {{153, "00000001505O0"}}), kTrailerRetorno},
       false, "Linha 2"},
      {"linha curta", {kHeaderRetorno, kDetalheRetorno.substr(0, 399), kTrailerRetorno}, false, "Linha 2"},
      {"sem trailer", {kHeaderRetorno, kDetalheRetorno}, false, ""},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.NomeArqRetorno = "ret.txt";
    b.LeCedenteRetorno = c.le_cedente;
    Titulo(b, "1", 1.00);
    const std::string mensagem = ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); });
    EXPECT_FALSE(mensagem.empty()) << c.caso;
    EXPECT_NE(mensagem.find(c.mensagem), std::string::npos) << c.caso << ": " << mensagem;
  }
}

TEST_F(SafraBradesco, ReturnWithLeCedenteRetornoTakesTheBeneficiaryOfTheFile) {
  boleto.LeCedenteRetorno = true;
  boleto.Cedente().CodigoCedente = "1";
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetorno, {{31, "9"}, {47, "OUTRA EMPRESA"}}), kDetalheRetorno,
                                      kTrailerRetorno});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.CodigoCedente, "12349123456708");
  EXPECT_EQ(c.Nome, "OUTRA EMPRESA");
  EXPECT_EQ(c.Agencia(), "1234");
  EXPECT_EQ(c.Conta(), "1234567");
  EXPECT_EQ(c.ContaDigito, "8");
  EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(SafraBradesco, ReturnOfHeaderAndTrailerHasNoTitle) {
  Titulo();
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetorno, kTrailerRetorno});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(SafraBradesco, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 7, toRetornoLiquidadoParcialmente, "07", "07-Liquidacao Parcial"},
               {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20",
                "20-Confirmacao de Instrucao de Sustacao de Protesto"},
               {c400, 43, toRetornoDespesasProtesto, "43", "43-Despesa de Cartorio"},
               {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  TOrvoBanco& banco = boleto.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(8), toRemessaAlterarSeuNumero);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(11), toRemessaDispensarJuros);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(16), toRemessaRegistrar);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(31), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroRecusado, 1, "001-Moeda Invalida"},
               {c400, toRetornoLiquidado, 24, "024-Digito Verificador C1 Invalido"},
               {c400, toRetornoRegistroRecusado, 115,
                "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
               {c400, toRetornoRegistroRecusado, 7, "007 - Outros Motivos"}});
}


}  // namespace
}  // namespace orvo::boleto
