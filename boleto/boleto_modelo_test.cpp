// boleto/boleto_modelo_test.cpp — the setters of the slip model that ask the bank for widths and
// codes, the beneficiary's document, and the protest and negativation schedules.
#include "boleto/boleto_modelo.h"

#include <gtest/gtest.h>

#include <utility>

#include "boleto/boleto.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

TEST(NossoNumero, DigitsOnlyZeroFilledToTheBanksMaximum) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTamanhoMaximoNossoNum(11);
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  const struct {
    const char* escrito;
    const char* guardado;
    const char* erro;
  } casos[] = {
      {"123-45", "00000012345", ""},
      {"12345678901", "12345678901", ""},
      {"1.234.567.890/1", "12345678901", ""},
      {"", "", ""},  // no number is not the number zero
      {"123456789012", "", "Tamanho Máximo do Nosso Número é: 11"},  // the old value stays
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ExceptionMessage([&] { titulo.SetNossoNumero(c.escrito); }), c.erro) << c.escrito;
    EXPECT_EQ(titulo.NossoNumero(), c.guardado) << c.escrito;
  }
  EXPECT_THROW(titulo.SetNossoNumero("123456789012"), EOrvoBoleto);
}

TEST(NossoNumero, AllZerosReadsAsTheNumberTheBankGave) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTamanhoMaximoNossoNum(11);
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetNossoNumero("0");
  EXPECT_EQ(titulo.NossoNumero(), "00000000000");
  EXPECT_EQ(std::as_const(titulo).RetornoWeb().DadosRet().TituloRet().NossoNumero, "") << "no reply yet";
  titulo.RetornoWeb().DadosRet().TituloRet().NossoNumero = "98765";
  EXPECT_EQ(titulo.NossoNumero(), "98765");
  titulo.SetNossoNumero("42");
  EXPECT_EQ(titulo.NossoNumero(), "00000000042") << "a number of its own is kept";
}

TEST(Carteira, NumbersAreZeroFilledOtherTextsKept) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(cobItau);  // portfolio width 3
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  // (a number wider than the portfolio is kept whole, for the bar code and the records to refuse it)
  const struct {
    const char *escrito, *guardado;
  } casos[] = {{"9", "009"}, {"SR", "SR"}, {"0", "0"}, {" 12 ", "012"}, {"1234", "1234"}, {"1-A", "1-A"}};
  for (const auto& c : casos) {
    titulo.SetCarteira(c.escrito);
    EXPECT_EQ(titulo.Carteira(), c.guardado) << c.escrito;
  }
  boleto.Banco().SetTipoCobranca(cobCaixaSicob);  // no portfolio width
  titulo.SetCarteira("9");
  EXPECT_EQ(titulo.Carteira(), "9");
}

TEST(CodigoMora, OnlyTheBanksCodesAreAccepted) {
  TOrvoBoleto boleto;  // the base accepts "1" and "2"
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetCodigoMora("1");
  const struct {
    const char* escrito;
    const char* guardado;
    bool recusado;
  } casos[] = {{"3", "1", true}, {"", "1", true}, {"2", "2", false}, {"2", "2", false}, {"12", "12", false}};
  for (const auto& c : casos) {
    // the refusal names the key, the value and the codes the bank takes
    EXPECT_EQ(ExceptionMessage([&] { titulo.SetCodigoMora(c.escrito); }),
              c.recusado ? "Código de Mora/Juros informado não é permitido para este banco! CodigoMora=\"" +
                               std::string(c.escrito) + "\"; " + rtl::Trim(boleto.Banco().Nome()) + " aceita 1, 2."
                         : "")
        << c.escrito;
    EXPECT_EQ(titulo.CodigoMora(), c.guardado) << c.escrito;
  }
}

TEST(CodigoGeracao, BankCodesOrThreeCharactersWhenTheBankIssues) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  EXPECT_EQ(titulo.CodigoGeracao(), "2");
  EXPECT_EQ(ExceptionMessage([&] { titulo.SetCodigoGeracao("A"); }), "Código de Geração Inválido!");
  EXPECT_EQ(ExceptionMessage([&] { titulo.SetCodigoGeracao("25B"); }), "Código de Geração Inválido!");
  titulo.SetCodigoGeracao("7");
  EXPECT_EQ(titulo.CodigoGeracao(), "7");
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  titulo.SetCodigoGeracao("25B");
  EXPECT_EQ(titulo.CodigoGeracao(), "25B");
}

TEST(ValorDocumento, RoundedToCentsByNbr5891) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  const struct {
    double valor;
    int64_t centesimosDeMilesimo;
  } casos[] = {{0.125, 1200}, {0.135, 1400}, {0.1251, 1300}, {10.005, 100000}, {2.675, 26800}};
  for (const auto& c : casos) {
    titulo.SetValorDocumento(c.valor);
    EXPECT_EQ(titulo.ValorDocumento().Escalado(), c.centesimosDeMilesimo) << c.valor;
  }
  // A slip charges: a negative amount is refused and the amount held stays.
  EXPECT_EQ(ExceptionMessage([&] { titulo.SetValorDocumento(-10); }), "Valor do documento negativo: -10,00");
  EXPECT_EQ(titulo.ValorDocumento().Escalado(), 26800);
}

TEST(Cedente, BranchAndAccountTakeTheBanksWidth) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(cobCaixaSicob);  // branch 5, account 8
  const struct {
    const char *escrito, *conta, *agencia;
  } casos[] = {
      // (a number wider than the bank's is kept whole, for the bar code and the records to refuse it)
      {"0123", "00000123", "00123"}, {"123X", "123X", "123X"}, {"12-3", "12-3", "12-3"},
      {"0", "0", "0"},               {"", "", ""},             {"123456789", "123456789", "123456789"},
  };
  for (const auto& c : casos) {
    boleto.Cedente().SetConta(c.escrito);
    boleto.Cedente().SetAgencia(c.escrito);
    EXPECT_EQ(boleto.Cedente().Conta(), c.conta) << c.escrito;
    EXPECT_EQ(boleto.Cedente().Agencia(), c.agencia) << c.escrito;
  }
}

TEST(Cedente, DocumentIsValidatedAndFormatted) {
  TOrvoBoleto boleto;
  TOrvoCedente& cedente = boleto.Cedente();
  const struct {
    TOrvoPessoaCedente tipo;
    const char* escrito;
    const char* guardado;
    bool recusado;
  } casos[] = {
      {TOrvoPessoaCedente::pJuridica, "11222333000181", "11.222.333/0001-81", false},
      {TOrvoPessoaCedente::pJuridica, "11.222.333/0001-82", "11.222.333/0001-81", true},
      // 11 characters are a CPF even for a company
      {TOrvoPessoaCedente::pJuridica, "52998224725", "529.982.247-25", false},
      {TOrvoPessoaCedente::pFisica, "529.982.247-26", "529.982.247-25", true},
      {TOrvoPessoaCedente::pFisica, "", "", false},
  };
  for (const auto& c : casos) {
    cedente.TipoInscricao = c.tipo;
    const std::string erro = ExceptionMessage([&] { cedente.SetCNPJCPF(c.escrito); });
    EXPECT_EQ(!erro.empty(), c.recusado) << c.escrito << ": " << erro;
    EXPECT_EQ(cedente.CNPJCPF(), c.guardado) << c.escrito;
  }
}

// Friday 10/01/2025 as due date.
TEST(AgendaDeProtesto, WorkingDaysBothWaysAndWeekendDatesMoveToMonday) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetVencimento(rtl::EncodeDate(2025, 1, 10));
  titulo.SetTipoDiasProtesto(diUteis);
  titulo.SetDiasDeProtesto(3);
  EXPECT_EQ(titulo.DataProtesto(), rtl::EncodeDate(2025, 1, 15));

  titulo.SetDataProtesto(rtl::EncodeDate(2025, 1, 16));
  EXPECT_EQ(titulo.DiasDeProtesto(), 4);

  titulo.SetDataProtesto(rtl::EncodeDate(2025, 1, 18));  // Saturday
  EXPECT_EQ(titulo.DataProtesto(), rtl::EncodeDate(2025, 1, 20));
  EXPECT_EQ(titulo.DiasDeProtesto(), 6);

  titulo.SetTipoDiasProtesto(diCorridos);  // the days stay, the date follows them
  EXPECT_EQ(titulo.DataProtesto(), rtl::EncodeDate(2025, 1, 16));
}

TEST(AgendaDeProtesto, CalendarDaysAndDueDateChanges) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetDiasDeProtesto(5);
  EXPECT_EQ(titulo.DataProtesto(), 0) << "no due date, no protest date";
  titulo.SetVencimento(rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(titulo.DataProtesto(), rtl::EncodeDate(2025, 1, 15));
  titulo.SetDataProtesto(rtl::EncodeDate(2025, 2, 9));
  EXPECT_EQ(titulo.DiasDeProtesto(), 30);
  titulo.SetVencimento(rtl::EncodeDate(2025, 1, 20));  // the date stays, the days follow
  EXPECT_EQ(titulo.DiasDeProtesto(), 20);
}

// A protest date of 0 is "no protest": it is never moved to a working day, however the days are
// counted.
TEST(AgendaDeProtesto, DateZeroMeansNoProtest) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetTipoDiasProtesto(diUteis);
  titulo.SetTipoDiasNegativacao(diUteis);
  titulo.SetDataProtesto(rtl::EncodeDate(2025, 1, 18));
  titulo.SetDataProtesto(0);
  EXPECT_EQ(titulo.DataProtesto(), 0);
  titulo.SetDataNegativacao(rtl::EncodeDate(2025, 1, 18));
  titulo.SetDataNegativacao(0);
  EXPECT_EQ(titulo.DataNegativacao(), 0);
  titulo.SetVencimento(rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(titulo.DataProtesto(), 0);
  EXPECT_EQ(titulo.DiasDeProtesto(), 0);
}

TEST(AgendaDeNegativacao, FollowsTheSameRules) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetVencimento(rtl::EncodeDate(2025, 1, 10));
  titulo.SetTipoDiasNegativacao(diUteis);
  titulo.SetDiasDeNegativacao(3);
  EXPECT_EQ(titulo.DataNegativacao(), rtl::EncodeDate(2025, 1, 15));
  titulo.SetDataNegativacao(rtl::EncodeDate(2025, 1, 19));  // Sunday
  EXPECT_EQ(titulo.DataNegativacao(), rtl::EncodeDate(2025, 1, 20));
  EXPECT_EQ(titulo.DiasDeNegativacao(), 6);
  EXPECT_EQ(titulo.DataProtesto(), 0) << "the protest schedule is apart";
}

TEST(Titulo, DefaultsComeFromTheBeneficiaryAndTheBank) {
  TOrvoBoleto boleto;
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  boleto.Cedente().CaracTitulo = tcVendor;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  EXPECT_EQ(titulo.CarteiraEnvio, tceBanco);
  EXPECT_EQ(titulo.CaracTitulo, tcVendor);
  EXPECT_EQ(titulo.EspecieDoc, "DM");
  EXPECT_EQ(titulo.CodigoNegativacao, cnNaoProtestar);
  EXPECT_EQ(titulo.CodigoMoraJuros, cjIsento);
  EXPECT_EQ(titulo.TipoPagamento, tpNao_Aceita_Valor_Divergente);
  EXPECT_GT(titulo.DataProcessamento, 0);
  EXPECT_EQ(titulo.OcorrenciaOriginal().Tipo, toRemessaRegistrar);
  boleto.Cedente().ResponEmissao = tbCliEmite;
  EXPECT_EQ(boleto.CriarTituloNaLista()->CarteiraEnvio, tceCedente);
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_THROW(boleto.ListadeBoletos().GetObject(2), std::out_of_range);
}

TEST(Titulo, QrCodeTakesTheBanksPayloadWhileItHasNone) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  TOrvoBoletoTituloRet& doBanco = titulo.RetornoWeb().DadosRet().TituloRet();
  doBanco.EMV = "000201...6304ABCD";
  doBanco.URL = "pix.banco.example/qr/1";
  doBanco.TxId = "TX1";
  EXPECT_EQ(titulo.QrCode().emv, "000201...6304ABCD");
  EXPECT_EQ(titulo.QrCode().url, "pix.banco.example/qr/1");
  EXPECT_EQ(titulo.QrCode().txId, "TX1");
  doBanco.EMV = "outro";
  EXPECT_EQ(titulo.QrCode().emv, "000201...6304ABCD") << "a payload held is kept";
  titulo.SetQrCode(nullptr);
  EXPECT_EQ(titulo.QrCode().emv, "outro") << "emptied, it takes the bank's payload again";

  // The location and transaction id a caller set are not wiped by a reply that has none.
  TOrvoTitulo& proprio = *boleto.CriarTituloNaLista();
  proprio.QrCode().url = "pix.loja.example/qr/7";
  proprio.QrCode().txId = "TXLOJA7";
  EXPECT_EQ(proprio.QrCode().url, "pix.loja.example/qr/7");
  EXPECT_EQ(proprio.QrCode().txId, "TXLOJA7");
}

TEST(Configuracoes, WebServiceAndFilterDefaults) {
  TOrvoBoleto boleto;
  TOrvoWebService& ws = boleto.Configuracoes().WebService();
  EXPECT_EQ(ws.Ambiente, tawsHomologacao);
  EXPECT_EQ(ws.VersaoDF, "1.2");
  EXPECT_EQ(ws.SSLHttpLib(), dfe::httpOpenSSL);
  ws.ArquivoCRT = "cert.pem";
  ws.SetCertificado("-----BEGIN CERTIFICATE-----");
  EXPECT_EQ(ws.ArquivoCRT, "");
  ws.ArquivoKEY = "key.pem";
  ws.SetChavePrivada("-----BEGIN PRIVATE KEY-----");
  EXPECT_EQ(ws.ArquivoKEY, "");
  EXPECT_EQ(ExceptionMessage([&] { ws.Enviar(); }), "Método Enviar não implementado no OrvoBoleto!");

  TOrvoBoletoWSFiltroConsulta& filtro = ws.Filtro();
  filtro.indicadorSituacao = isbAberto;
  filtro.dataVencimento().DataInicio = 45000;
  filtro.Identificador = "x";
  TOrvoDataPeriodo* periodo = &filtro.dataVencimento();
  filtro.Clear();
  EXPECT_EQ(filtro.indicadorSituacao, isbNenhum);
  EXPECT_EQ(filtro.Identificador, "");
  EXPECT_EQ(&filtro.dataVencimento(), periodo) << "the periods stay";
  EXPECT_EQ(periodo->DataInicio, 0);
  filtro.SetdataRegistro(nullptr);
  EXPECT_EQ(filtro.dataRegistro().DataFinal, 0);
  EXPECT_EQ(ExceptionMessage([&] { boleto.NaoPermiteFiltroWSNenhum(); }), "IndicadorSituacao não informado");
}

}  // namespace
}  // namespace orvo::boleto
