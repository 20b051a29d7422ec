// boleto/banco_base_test.cpp — the generic bank layout: due-date factor, barcode, typed line,
// check digits, espécie codes, interest field and beneficiary code.
#include "boleto/banco_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/banco_de_teste_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using teste::TBancoComCampoLivre;

TEST(FatorDeVencimento, CountsDaysAndRestartsOn22February2025) {
  TOrvoBoleto boleto;
  TOrvoBancoClass& banco = boleto.Banco().BancoClass();
  const struct {
    int ano, mes, dia;
    const char* fator;
  } casos[] = {
      {2010, 5, 17, "4605"}, {2025, 2, 20, "9998"}, {2025, 2, 21, "9999"}, {2025, 2, 22, "1000"},
      {2025, 3, 10, "1016"}, {2000, 7, 3, "1000"}, {2049, 10, 14, "1000"}, {2049, 10, 13, "9999"},
  };
  for (const auto& c : casos) {
    const auto data = rtl::EncodeDate(c.ano, c.mes, c.dia);
    EXPECT_EQ(banco.CalcularFatorDataVencimento(data), c.fator) << c.ano << "-" << c.mes << "-" << c.dia;
    // the time of day plays no part
    EXPECT_EQ(banco.CalcularFatorDataVencimento(data + 0.75), c.fator) << c.ano << "-" << c.mes << "-" << c.dia;
    if (c.ano >= 1997 && std::string(c.fator) != "0000") {
      EXPECT_EQ(c.fator, teste::FatorFebraban(c.ano, c.mes, c.dia)) << "the independent rule agrees";
    }
  }
  EXPECT_EQ(banco.CalcularFatorDataVencimento(0), "0000") << "no date";
  // Before the first factor (1000 on 03/07/2000) a date has none: a factor below 1000 would be
  // read as a date of another cycle.
  for (const auto& [ano, mes, dia, texto] :
       {std::tuple{2000, 7, 2, "02/07/2000"}, {1997, 10, 8, "08/10/1997"}, {1990, 1, 1, "01/01/1990"}})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { banco.CalcularFatorDataVencimento(rtl::EncodeDate(ano, mes, dia)); }),
              std::string("Vencimento ") + texto + " anterior a 03/07/2000: não há fator de vencimento para o código de barras.");
}

TEST(CodigoDeBarras, TestBankSlipMatchesTheInterbankRule) {
  TOrvoBoleto boleto;
  TBancoComCampoLivre banco(boleto.Banco());
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  titulo.SetValorDocumento(150.00);

  const std::string barras = banco.MontarCodigoBarras(titulo);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(0, 4), "9999");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 10));
  EXPECT_EQ(barras.substr(9, 10), "0000015000");
  EXPECT_EQ(barras.substr(19), "0000001234567000000001717");

  const std::string linha = banco.MontarLinhaDigitavel(barras, &titulo);
  const std::string esperada = teste::LinhaDigitavelFebraban(barras);
  ASSERT_EQ(esperada.size(), 47u);
  // AAAAA.AAAAD BBBBB.BBBBBD CCCCC.CCCCCD K FFFFVVVVVVVVVV
  EXPECT_EQ(linha, esperada.substr(0, 5) + "." + esperada.substr(5, 5) + " " + esperada.substr(10, 5) + "." +
                       esperada.substr(15, 6) + " " + esperada.substr(21, 5) + "." + esperada.substr(26, 6) + " " +
                       esperada.substr(32, 1) + " " + esperada.substr(33));
  EXPECT_EQ(boleto.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(barras), esperada);
}

TEST(CodigoDeBarras, AmountsAndDatesOfEveryKindKeepTheRule) {
  TOrvoBoleto boleto;
  TBancoComCampoLivre banco(boleto.Banco());
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  const std::vector<std::string> codigos =
      teste::ConferirSlips(banco, titulo,
                           {{2025, 2, 21, 0.01, "0000000001"},
                            {2025, 2, 22, 99999999.99, "9999999999"},
                            {2030, 12, 31, 1234.56, "0000123456"},
                            {2001, 1, 1, 0.125, "0000000012"},
                            {2024, 2, 29, 10.005, "0000001000"}});
  for (const std::string& barras : codigos)
    EXPECT_EQ(boleto.Banco().ConverterCodigoBarrasITF25ParaLinhaDigitavel(barras), teste::LinhaDigitavelFebraban(barras));
}

TEST(CodigoDeBarras, NoDueDateGivesFactorZero) {
  TOrvoBoleto boleto;
  TBancoComCampoLivre banco(boleto.Banco());
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetValorDocumento(10);
  const std::string barras = banco.MontarCodigoBarras(titulo);
  EXPECT_EQ(barras.substr(5, 4), "0000");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
}

// A bank without a 25-digit free field cannot make a readable slip: the title is refused by
// name instead of printing a short barcode.
TEST(CodigoDeBarras, FreeFieldOtherThan25DigitsIsRefused) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.NumeroDocumento = "NF-123";
  for (const char* campo : {"", "123456789012345678901234", "12345678901234567890123456", "000000123456700000000171X"}) {
    TBancoComCampoLivre banco(boleto.Banco(), [campo](TOrvoTitulo&) { return std::string(campo); });
    try {
      banco.MontarCodigoBarras(titulo);
      ADD_FAILURE() << "accepted \"" << campo << "\"";
    } catch (const EOrvoBoleto& e) {
      EXPECT_NE(std::string(e.what()).find("\"NF-123\""), std::string::npos) << e.what();
    }
  }
}

TEST(DigitoGeral, RemaindersZeroOneAndTenGiveOne) {
  TOrvoBoleto boleto;
  TOrvoBancoClass& banco = boleto.Banco().BancoClass();
  // The last digit has weight 2: 43 zeros leave remainder 0, "...6" remainder 1 (12), "...5"
  // remainder 10, "...1" remainder 2 and "...7" remainder 3 (14).
  const struct {
    const char* ultimo;
    const char* digito;
  } casos[] = {{"0", "1"}, {"6", "1"}, {"5", "1"}, {"1", "9"}, {"7", "8"}};
  for (const auto& c : casos)
    EXPECT_EQ(banco.CalcularDACCodigoBarras(std::string(42, '0') + c.ultimo), c.digito) << c.ultimo;
  // Every pair of last digits against the independent rule.
  for (int ultimo = 0; ultimo <= 9; ++ultimo)
    for (int penultimo = 0; penultimo <= 9; ++penultimo) {
      const std::string texto = std::string(41, '4') + char('0' + penultimo) + char('0' + ultimo);
      EXPECT_EQ(banco.CalcularDACCodigoBarras(texto), std::string(1, teste::DigitoGeralFebraban(texto))) << texto;
    }
}

TEST(DigitoNossoNumero, Modulo11OfPortfolioAndNumberWithZeroForRemaindersZeroAndOne) {
  // The base digit on a layout of portfolio width 2 and nosso número 11 (the generic layout with
  // those widths: every real bank has a digit of its own).
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("banco do dígito da base");
  registro.RegistrarSeAusente("cobBradesco", [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
    auto banco = std::make_unique<TOrvoBancoSemCnab>(owner);
    banco->AssumirValores(TValoresBanco{237, 2, "Bradesco", 11, 4, 6, 2, 0});
    return banco;
  });
  TOrvoBoleto boleto(&registro);
  boleto.Banco().SetTipoCobranca(cobBradesco);
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  const struct {
    const char* carteira;
    const char* nosso;
  } casos[] = {{"9", "1"}, {"9", "12345"}, {"19", "98765432100"}, {"9", "0"}, {"1", "3"}};
  for (const auto& c : casos) {
    titulo.SetCarteira(c.carteira);
    titulo.SetNossoNumero(c.nosso);
    // independent modulo 11, weights 2-9 from the right; remainders 0 and 1 give 0
    const std::string base = titulo.Carteira() + titulo.NossoNumero();
    int soma = 0, peso = 2;
    for (auto it = base.rbegin(); it != base.rend(); ++it) {
      soma += (*it - '0') * peso;
      peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    const std::string esperado = std::to_string(resto < 2 ? 0 : 11 - resto);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(titulo), esperado) << base;
  }
}

TEST(CampoValorMoraJuros, HalvesGoToTheEvenInteger) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  TOrvoBancoClass& banco = boleto.Banco().BancoClass();
  const struct {
    int casas;
    double valor;
    int largura;
    const char* campo;
  } casos[] = {
      {2, 0.625, 5, "00062"}, {2, 0.875, 5, "00088"}, {2, 0.125, 5, "00012"}, {2, 0.375, 5, "00038"},
      {2, 0.015, 5, "00002"},  // written as a half, counted as one despite its binary form
      {2, 1.234, 5, "00123"}, {0, 2.5, 3, "002"},   {0, 3.5, 3, "004"},   {3, 1.2345, 6, "001234"},
      {2, 999.99, 5, "99999"},
  };
  for (const auto& c : casos) {
    boleto.Banco().SetCasasDecimaisMoraJuros(c.casas);
    titulo.ValorMoraJuros = c.valor;
    EXPECT_EQ(banco.MontarCampoValorMoraJuros(c.largura, titulo), c.campo) << c.valor << " casas " << c.casas;
  }
  // a longer number is refused, never cut to its first digits
  boleto.Banco().SetCasasDecimaisMoraJuros(2);
  titulo.ValorMoraJuros = 1234.56;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { banco.MontarCampoValorMoraJuros(2, titulo); }),
            "ValorMoraJuros (123456) não cabe em 2 posições");
}

TEST(EspecieDoc, CodesOfCnab240AndCnab400) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  TOrvoBancoClass& banco = boleto.Banco().BancoClass();
  const struct {
    const char* especie;
    const char* c240;
    const char* c400;
  } casos[] = {
      {"ds", "04", "12"}, {"dm", "02", "01"}, {"DM", "02", "01"}, {"CPR", "25", "CPR"},
      {"BDP", "99", "32"}, {"ou", "99", "99"}, {"abc", "99", "abc"}, {"", "99", ""},
  };
  for (const auto& c : casos) {
    titulo.EspecieDoc = c.especie;
    boleto.LayoutRemessa = c240;
    EXPECT_EQ(banco.DefineEspecieDoc(titulo), c.c240) << c.especie;
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(banco.DefineEspecieDoc(titulo), c.c400) << c.especie;
  }
}

TEST(CampoCodigoCedente, BranchAccountAndDigits) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(cobBradesco);  // branch width 4, account width 7
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  const struct {
    const char *agencia, *digitoAgencia, *conta, *digitoConta, *esperado;
  } casos[] = {
      {"0987", "1", "0005432", "9", "0987-1/0005432-9"},
      {"1234", "5", "0012345", "6", "1234-5/0012345-6"},
  };
  for (const auto& c : casos) {
    boleto.Cedente().SetAgencia(c.agencia);
    boleto.Cedente().AgenciaDigito = c.digitoAgencia;
    boleto.Cedente().SetConta(c.conta);
    boleto.Cedente().ContaDigito = c.digitoConta;
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(titulo), c.esperado);
  }
}

TEST(NossoNumeroRemessa, BankIssuingGivesZeros) {
  TOrvoBoleto boleto;
  boleto.Banco().SetTamanhoMaximoNossoNum(11);
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  std::string nosso, digito;
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  boleto.Banco().BancoClass().DefineNossoNumeroDigitoRemessa(nosso, digito, titulo);
  EXPECT_EQ(nosso, "00000000000");
  EXPECT_EQ(digito, "0");
}

TEST(DadosObrigatorios, FirstMissingItemIsNamed) {
  TOrvoBoleto boleto;
  const auto erro = [&boleto] { return orvo::testing::ExceptionMessage([&] { boleto.ChecarDadosObrigatorios(); }); };
  EXPECT_EQ(erro(), "Nome do cedente não informado");
  boleto.Cedente().Nome = "Loja";
  EXPECT_EQ(erro(), "Conta não informada");
  boleto.Cedente().SetConta("12345");
  EXPECT_EQ(erro(), "Dígito da conta não informado");
  boleto.Cedente().ContaDigito = "6";
  EXPECT_EQ(erro(), "Agência não informada");
  boleto.Cedente().SetAgencia("1234");
  EXPECT_EQ(erro(), "Dígito da agência não informado");
  boleto.Cedente().AgenciaDigito = "0";
  EXPECT_EQ(erro(), "");
}

}  // namespace
}  // namespace orvo::boleto
