// boleto/bancos/banco_brasil_test.cpp — Banco do Brasil: the nosso número by convênio length, its
// check digit, the refusals, and the barcode judged by the independent interbank checker.
#include "boleto/bancos/banco_brasil.h"

#include <gtest/gtest.h>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

class BancoDoBrasil : public ::testing::Test {
 protected:
  BancoDoBrasil() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBancoDoBrasil);
    boleto.Cedente().SetAgencia("1234");
    boleto.Cedente().SetConta("56789");
  }
  TOrvoTitulo& Titulo(const std::string& convenio, const std::string& carteira, const std::string& numero) {
    boleto.Cedente().Convenio = convenio;
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero(numero);
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.50);
    return t;
  }
  TOrvoBoleto boleto;
};

TEST_F(BancoDoBrasil, NossoNumeroByConvenioLength) {
  const struct {
    const char *convenio, *carteira, *numero, *armazenado, *completo;
  } casos[] = {
      {"1234", "17", "1", "0000001", "12340000001"},
      {"12345", "17", "12", "00012", "01234500012"},
      {"123456", "17", "12", "00012", "12345600012"},
      {"123456", "11", "12", "00000000012", "12345600012"},
      // the whole number (convênio and sequence) keeps its sequence too
      {"123456", "11", "12345655643", "12345655643", "12345655643"},
      {"123456", "18", "12345678901", "00000012345678901", "00000012345678901"},
      {"1234567", "17", "1", "0000000001", "12345670000000001"},
      {"1234567", "17", "12345678901", "00000012345678901", "12345675678901"},
  };
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.convenio, c.carteira, c.numero);
    EXPECT_EQ(t.NossoNumero(), c.armazenado) << c.convenio << "/" << c.carteira;
    auto& bb = dynamic_cast<TOrvoBancoBrasil&>(boleto.Banco().BancoClass());
    if (std::string(c.convenio) == "1234567" && std::string(c.numero).size() >= 11) continue;
    EXPECT_EQ(bb.FormatarNossoNumero(t), c.completo) << c.convenio << "/" << c.carteira;
  }
}

// The check digit: weights 9..2 from the right, the remainder itself, 10 as "X".
std::string DigitoBB(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) soma += (numero[numero.size() - 1 - i] - '0') * (9 - static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 10 ? "X" : std::to_string(r);
}

TEST_F(BancoDoBrasil, CheckDigitAndPrintedNumber) {
  auto& banco = boleto.Banco().BancoClass();
  for (const char* numero : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}) {
    TOrvoTitulo& t = Titulo("1234", "17", numero);
    const std::string completo = dynamic_cast<TOrvoBancoBrasil&>(banco).FormatarNossoNumero(t);
    EXPECT_EQ(banco.CalcularDigitoVerificador(t), DigitoBB(completo)) << completo;
    EXPECT_EQ(banco.MontarCampoNossoNumero(t), completo + "-" + DigitoBB(completo));
  }
  bool viu_x = false;
  for (int n = 1; n < 40 && !viu_x; ++n) viu_x = banco.CalcularDigitoVerificador(Titulo("1234", "17", std::to_string(n))) == "X";
  EXPECT_TRUE(viu_x) << "some number gives X";
  EXPECT_EQ(banco.MontarCampoNossoNumero(Titulo("1234567", "17", "1")), "12345670000000001") << "no digit with 7";
}

TEST_F(BancoDoBrasil, Refusals) {
  EXPECT_EQ(ExceptionMessage([&] { Titulo("", "17", "1"); }),
            "Banco do Brasil requer que o Convênio do Cedente seja informado.");
  EXPECT_EQ(ExceptionMessage([&] { Titulo("1234", "", "1"); }),
            "Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");
  EXPECT_EQ(ExceptionMessage([&] { Titulo("1234", "17", "12345678"); }), "Tamanho Máximo do Nosso Número é: 7");
  // Under a 6-digit convênio the sequence has five digits: more would be cut and two titles would
  // share one nosso número at the bank.
  TOrvoTitulo& largo = Titulo("123456", "11", "123456");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().BancoClass().MontarCodigoBarras(largo); }),
            "Banco do Brasil: nosso número \"00000123456\" não cabe nos 5 dígitos que seguem o convênio 123456.");
  TOrvoTitulo& longo = Titulo("12345678", "17", "1");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().BancoClass().MontarCodigoBarras(longo); }),
            "Banco do Brasil: convênio \"12345678\" com mais de 7 caracteres não tem código de barras.");
}

TEST_F(BancoDoBrasil, BarcodeAndTypedLine) {
  auto& banco = boleto.Banco().BancoClass();
  TOrvoTitulo& t = Titulo("1234567", "17", "1");
  const std::string barras = banco.MontarCodigoBarras(t);
  EXPECT_EQ(barras, "00197101100000150500000001234567000000000117");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  const std::string linha = banco.MontarLinhaDigitavel(barras, &t);
  EXPECT_EQ(linha, "00190.00009 01234.567004 00000.001172 7 10110000015050");
  std::string digitos;
  for (char c : linha)
    if (c >= '0' && c <= '9') digitos += c;
  EXPECT_EQ(digitos, teste::LinhaDigitavelFebraban(barras));

  // the other forms keep the interbank rule too
  for (const auto& [convenio, carteira, numero] :
       {std::tuple{"1234", "17", "1"}, {"123456", "17", "12"}, {"123456", "18", "12345678901"}}) {
    const std::string b = banco.MontarCodigoBarras(Titulo(convenio, carteira, numero));
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(b), "") << convenio;
  }
  EXPECT_EQ(banco.MontarCodigoBarras(Titulo("123456", "18", "12345678901")).substr(19), "12345600000012345678901" "21");
  EXPECT_EQ(banco.MontarCodigoBarras(Titulo("1234", "17", "1")).substr(19), "12340000001" "1234" "00056789" "17");
}

// The answer's three values given at once are each what its own method gives, in every form of
// the nosso número, with the API's "000" and over PenseBank's own barcode and number; a title the
// barcode refuses is refused with the barcode's message.
TEST(ValoresDoTitulo, AtOnceAreTheThreeMethods) {
  RegistrarBancos();
  const struct {
    TOrvoTipoCobranca layout;
    const char *convenio, *carteira, *numero, *conta;
  } casos[] = {
      {cobBancoDoBrasil, "1234", "17", "1", "56789"},
      {cobBancoDoBrasil, "12345", "17", "12", "56789"},
      {cobBancoDoBrasil, "123456", "17", "12", "56789"},
      {cobBancoDoBrasil, "123456", "11", "12345655643", "56789"},
      {cobBancoDoBrasil, "123456", "16", "12345678901", "56789"},
      {cobBancoDoBrasil, "123456", "18", "12345678901", "56789"},
      {cobBancoDoBrasil, "1234567", "17", "1", "56789"},
      {cobBancoDoBrasil, "1234567", "18", "12345678901", "56789"},
      {cobBancoDoBrasilAPI, "1234567", "17", "1", "56789"},
      {cobPenseBankAPI, "1234567", "17", "1", "56789"},
      {cobPenseBankAPI, "123456", "17", "12", "56789"},
      // refused: a convênio too long for the barcode, a 6-digit convênio without an account
      {cobBancoDoBrasil, "12345678", "17", "1", "56789"},
      {cobBancoDoBrasil, "123456", "17", "12", ""},
      {cobBancoDoBrasil, "123456", "17", "", "56789"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(c.layout);
    boleto.Cedente().SetAgencia("1234");
    boleto.Cedente().SetConta(c.conta);
    boleto.Cedente().Convenio = c.convenio;
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.NumeroDocumento = "DOC1";
    t.SetCarteira(c.carteira);
    t.SetNossoNumero(c.numero);
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.50);
    TOrvoBanco& banco = boleto.Banco();
    const std::string onde = std::to_string(static_cast<int>(c.layout)) + " " + c.convenio + "/" + c.carteira + "/" + c.numero;
    std::string codigo, nosso_numero, linha;
    const std::string erro = ExceptionMessage([&] {
      codigo = banco.MontarCodigoBarras(t);
      nosso_numero = banco.MontarCampoNossoNumero(t);
      linha = banco.MontarLinhaDigitavel(codigo, &t);
    });
    TValoresDoTitulo v;
    EXPECT_EQ(ExceptionMessage([&] { v = banco.MontarValoresDoTitulo(t); }), erro) << onde;
    if (!erro.empty()) continue;
    EXPECT_EQ(v.CodigoBarras, codigo) << onde;
    EXPECT_EQ(v.NossoNumero, nosso_numero) << onde;
    EXPECT_EQ(v.LinhaDigitavel, linha) << onde;
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(v.CodigoBarras), "") << onde;
  }
}

}  // namespace
}  // namespace orvo::boleto
