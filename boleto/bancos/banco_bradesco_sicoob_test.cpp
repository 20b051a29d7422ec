// boleto/bancos/banco_bradesco_sicoob_test.cpp — Sicoob through Bradesco: the nosso-número digit
// against an independent modulo-11 checker, the barcode judged by the interbank checker, the CNAB
// 400 remittance byte for byte with records laid out by hand, the refused records and CNAB 240,
// the return read from hand-made files, and the code tables.
#include "boleto/bancos/banco_bradesco_sicoob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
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

class BradescoSicoob : public ::testing::Test {
 protected:
  BradescoSicoob() { Preparar(boleto); }
  // Agency 1234-5, account 0012345-6, beneficiary code 1234567, convênio 7.
  static void Preparar(TOrvoBoleto& b) {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobBradescoSICOOB);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "1234567";
    c.Convenio = "7";
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title issued in 2023, due 05/03/2025.
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "45", double valor = 150.50) {
    return teste::TituloPaulista(b, "9", rtl::EncodeDate(2023, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "45", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoBradescoSICOOB& Banco() { return dynamic_cast<TOrvoBancoBradescoSICOOB&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(BradescoSicoob, NossoNumeroDigitAgainstTheIndependentChecker) {
  // "9", the year 23, the convênio 007 and the six digits
  const struct {
    const char* nosso_numero;
    const char* digito;
  } casos[] = {{"45", "6"}, {"9", "P"}, {"1", ""}, {"123456", ""}, {"999999", ""}, {"5", ""}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.nosso_numero);
    const std::string base = "923007" + t.NossoNumero();
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoMod11P(base)) << c.nosso_numero;
    if (*c.digito) {
      EXPECT_EQ(DigitoMod11P(base), c.digito) << c.nosso_numero;
    }
  }
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("45")), "230070000456");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("9")), "23007000009P");
  // issued in 2024 under convênio 1
  boleto.Cedente().Convenio = "1";
  TOrvoTitulo& t = Titulo("123");
  t.DataDocumento = rtl::EncodeDate(2024, 5, 1);
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "240010001238");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/0012345-6");
  EXPECT_EQ(boleto.Banco().CalcularTamMaximoNossoNumero("09", "1", "123"), 6);
}

TEST_F(BradescoSicoob, BarcodeAndTypedLineKeepTheInterbankRule) {
  for (const auto& [ano, mes, dia] : {std::tuple{2025, 3, 5}, std::tuple{2025, 2, 23}, std::tuple{2025, 2, 21}}) {
    TOrvoTitulo& t = Titulo("9");
    t.SetVencimento(rtl::EncodeDate(ano, mes, dia));
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "2379");
    EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(ano, static_cast<unsigned>(mes), static_cast<unsigned>(dia)));
    EXPECT_EQ(barras.substr(9, 10), "0000015050");
    // agency, carteira, year, convênio, nosso número, account and a zero: no digit of the nosso número
    EXPECT_EQ(barras.substr(19), "1234" "09" "23" "007" "000009" "0012345" "0");
    std::string linha;
    for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
      if (c >= '0' && c <= '9') linha += c;
    EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  }
  // the day after the factor's restart of 22/02/2025 is 1001 again, not a five-digit factor
  EXPECT_EQ(Banco().CalcularFatorDataVencimento(rtl::EncodeDate(2025, 2, 23)), "1001");
}

TEST_F(BradescoSicoob, Cnab400FileByteForByte) {
  TOrvoTitulo& a = Titulo("45", 150.50);
  a.Mensagem().Add("Primeira linha");
  a.Mensagem().Add("Não receber");
  a.Mensagem().Add("após 30 dias");
  Titulo("9", 7.25);
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(boleto.GerarRemessa(7)));
  teste::EsperarLargura(l, 400);
  const std::string detalhe =
      Linha(400, {{1, "1" "0000000000000000000" "0000012345" "1234567" "S45"},
                  {63, "00000000" "23007000045" "6" "0000000000" "2N"},
                  {109, "01" "DOC45"}, {121, "050325" "0000000015050" "00000000" "01" "N" "010223" "0000"},
                  {161, "0000000000000" "000000" "0000000000000" "0000000000000" "0000000000000"},
                  {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 CENTRO SAO PAULO SP"},
                  {315, "PRIMEIRA LIN" "01310100"}, {336, "00000000000000" "01"}, {395, "000002"}});
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "0000000012345" "1234567" "EMPRESA X"},
                      {77, "756BANCOOB"}, {95, "100125"}, {109, "SX0000007"}, {395, "000001"}}),
          detalhe,
          Linha(400, {{1, "2N\xE3O RECEBER"}, {82, "AP\xF3S 30 DIAS"}, {367, "009" + std::string(25, '0') + "000003"}}),
          ComCampos(detalhe, {{38, "S9 "}, {71, "23007000009P"}, {111, "DOC9 "}, {127, "0000000000725"},
                              {315, "            "}, {395, "000004"}}),
          Linha(400, {{1, "9"}, {395, "000005"}})});
}

TEST_F(BradescoSicoob, DetailCodesByTitle) {
  // Each case changes one title; the positions it names are read from its detail record.
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"sustar protesto e baixar",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtestoBaixa; },
       109, "18"},
      {"outras ocorrências: 9999",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias;
         t.Instrucao1 = "5";
       },
       157, "9999"},
      {"protesto em 10 dias",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias;
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
       },
       157, "0610"},
      {"protesto no vencimento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(t.Vencimento());
         t.Instrucao1 = " 5";
         t.Instrucao2 = "7";
       }, 157, "0507"},
      {"NS", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "NS"; }, 148, "03"},
      {"CS", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "CS"; }, 148, "04"},
      {"ND", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "ND"; }, 148, "11"},
      {"DS", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, "12"},
      {"OU", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "OU"; }, 148, "99"},
      {"outra espécie", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, "X "},
      {"desconto",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = 1.5;
       },
       174, "010325" "0000000000150"},
      {"desconto antes de 2000",
       [](TOrvoBoleto&, TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(1999, 12, 31); }, 174, "000000"},
      {"desconto por dia", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorDescontoAntDia = 0.25; }, 83, "0000000025"},
      {"juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 0.05; }, 161, "0000000000005"},
      {"abatimento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorAbatimento = 1.23; }, 206, "0000000000123"},
      {"banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 93, "1N"},
      {"sem seu número", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SeuNumero.clear(); }, 38, "DOC45 "},
      {"sem número do documento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.NumeroDocumento.clear(); }, 111, "S45 "},
      {"pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 219, "01"},
      {"outra pessoa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "00"},
      {"avalista",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
         a.Pessoa = pJuridica;
         a.CNPJCPF = "11.222.333/0001-81";
         a.NomeAvalista = "Garante";
       },
       335, " 11222333000181" "02" "GARANTE "},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(b, t);
    rtl::TStringList remessa;
    b.Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(BradescoSicoob, ValuesThatWouldNotFitAreRefusedAndNoFileIsWritten) {
  // a convênio of four digits cut to three would be another beneficiary's; 120 days of protest
  // have no room in two positions
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } casos[] = {
      {"convênio", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "1234"; },
       "Bradesco SICOOB: Convenio do título \"DOC45\" (1234) não cabe em 3 posições"},
      {"protesto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "Bradesco SICOOB: DiasDeProtesto do título \"DOC45\" (120) não cabe em 2 posições"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    orvo::testing::TempDir pasta;
    b.DirArqRemessa = pasta.path().string();
    EXPECT_EQ(ExceptionMessage([&] { b.GerarRemessa(1); }), c.mensagem) << c.caso;
    EXPECT_TRUE(std::filesystem::is_empty(pasta.path())) << c.caso;
  }
}

TEST_F(BradescoSicoob, Cnab240IsRefusedAndNoFileIsWritten) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeaderRetornoSicoob =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "756BANCOOB"}, {95, "150325"},
                {101, "1234" "5" "0012345" "6"}, {395, "000001"}});
const std::string kDetalheRetornoSicoob =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S45"}, {76, "000045"}, {108, "9" "06" "140325" "DOC45"},
                {147, "050325" "0000000015050"}, {176, "0000000000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"
                      "0000000000005"},
                {296, "170325"}, {395, "000002"}});
const std::string kTrailerRetornoSicoob = Linha(400, {{1, "9"}, {395, "000009"}});

TEST_F(BradescoSicoob, ReturnReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoSicoob, kDetalheRetornoSicoob,
               // refused, two reasons and a blank pair between them
               ComCampos(kDetalheRetornoSicoob, {{76, "000046"}, {109, "03"}, {147, "00"}, {296, "000000"},
                                                 {319, "08" "  " "09" "00" "00"}}),
               // protest instruction accepted
               ComCampos(kDetalheRetornoSicoob, {{109, "19"}, {295, "A"}}),
               // still pending, no reason
               ComCampos(kDetalheRetornoSicoob, {{109, "11"}, {319, "0000000000"}}),
               Linha(400, {{1, "4"}}), kTrailerRetornoSicoob});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  // positions 109 to 113 of the header, over the account and its digit
  EXPECT_EQ(boleto.NumeroArquivo, 23456);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "S45");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC45");
  EXPECT_EQ(t.NossoNumero(), "000045");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  // a settled title carries its first reason even when blank, read as 0
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "00");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "00 - Outros Motivos");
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

  TOrvoTitulo& recusado = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(recusado.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(recusado.MotivoRejeicaoComando().Text(), "08\r\n09\r\n");
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando().Text(), "Nosso numero invalido\r\nNosso numero duplicado\r\n");
  EXPECT_EQ(recusado.Vencimento(), 0.0);
  EXPECT_EQ(recusado.DataCredito, 0.0);

  TOrvoTitulo& protesto = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(protesto.MotivoRejeicaoComando().Text(), "A\r\n");
  EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando().Text(), "A - Aceito\r\n");
  TOrvoTitulo& em_ser = *boleto.ListadeBoletos().GetObject(3);
  EXPECT_EQ(em_ser.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(em_ser.DescricaoMotivoRejeicaoComando().Text(), "Sem Motivo\r\n");

  // the beneficiary is the file's
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X");
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
}

TEST_F(BradescoSicoob, ReturnRefusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"Bradesco sem o 756", {ComCampos(kHeaderRetornoSicoob, {{77, "237"}}), kDetalheRetornoSicoob, kTrailerRetornoSicoob},
       "ret.txtnão é um arquivo de retorno do Bradesco"},
      {"outra conta", {ComCampos(kHeaderRetornoSicoob, {{106, "0099999"}}), kDetalheRetornoSicoob, kTrailerRetornoSicoob},
       "Agencia: 1234 \\ Conta: 0099999 do arquivo não correspondem aos dados do Cedente!"},
      {"outro CNPJ", {kHeaderRetornoSicoob, ComCampos(kDetalheRetornoSicoob, {{4, "11444777000161"}}), kTrailerRetornoSicoob},
       "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!"},
      {"motivo que não é número",
       {kHeaderRetornoSicoob, ComCampos(kDetalheRetornoSicoob, {{109, "03"}, {321, "0X"}}), kTrailerRetornoSicoob},
       "Linha 2 do arquivo de retorno: motivo \"0X\" nas posições 321 a 322 não é um número."},
      {"ocorrência que não é número",
       {kHeaderRetornoSicoob, ComCampos(kDetalheRetornoSicoob, {{109, "X3"}}), kTrailerRetornoSicoob},
       "Linha 2 do arquivo de retorno: ocorrência \"X3\" nas posições 109 a 110 não é um número."},
      {"linha curta", {kHeaderRetornoSicoob, kDetalheRetornoSicoob.substr(0, 399), kTrailerRetornoSicoob},
       "Linha 2 do arquivo de retorno com 399 caracteres, esperados 400."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.NomeArqRetorno = "ret.txt";
    Titulo(b);
    const std::string mensagem = ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); });
    EXPECT_EQ(mensagem, c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
}

TEST_F(BradescoSicoob, ReturnOfHeaderAndTrailerHasNoTitleAndKeepsTheBeneficiarysDocument) {
  Titulo();
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoSicoob, kTrailerRetornoSicoob});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.Cedente().CNPJCPF(), "11.222.333/0001-81");
}

TEST_F(BradescoSicoob, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 6, toRetornoLiquidado, "06", "06-Liquidação normal"},
               {c400, 9, toRetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
               {c400, 10, toRetornoBaixadoInstAgencia, "10", "10-Baixado conforme instruções da Agência"},
               {c400, 35, toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
               {c400, 99, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
               {c400, 98, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  TOrvoBanco& banco = boleto.Banco();
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(8), toRemessaAlterarNumeroControle);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(7), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
               {c400, toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
               {c400, toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
               {c400, toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
               {c400, toRetornoComandoRecusado, 86, "86-Seu número inválido"},
               {c400, toRetornoLiquidado, 7, "07 - Outros Motivos"}});
}

}  // namespace
}  // namespace orvo::boleto
