// boleto/bancos/carteiras_dos_bancos_test.cpp — the portfolio (`Carteira`) of a title in the
// remittance of the banks that turn it into a code of their own: one the bank has goes into the
// file; a text that is no number (where the bank's portfolios are numbers) or a number the bank has
// no code for is refused naming the bank and the field, never given the layout's default code.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

struct CarteiraDoBanco {
  const char* nome;
  TOrvoTipoCobranca banco;
  TOrvoLayoutRemessa layout;
  std::function<void(TOrvoCedente&)> cedente;  // what the bank needs besides the common beneficiary
  const char* aceita;                           // a portfolio of the bank, which goes into the file
  const char* recusada;
  const char* erro;  // the end of the refusal's message
};

void PrintTo(const CarteiraDoBanco& c, std::ostream* os) { *os << c.nome << " " << c.recusada; }

void ComCodigos(TOrvoCedente& c) {
  c.CodigoCedente = "123456";
  c.CodigoTransmissao = "00011101234567";
  c.Operacao = "1234567";
}

const CarteiraDoBanco kCarteiras[] = {
    {"Santander", cobSantander, c400, [](TOrvoCedente& c) { ComCodigos(c); c.Modalidade = "101"; }, "101", "1A",
     "Carteira (1A) não é um número"},
    {"Sofisa", cobBancoSofisa, c400, ComCodigos, "121", "X1", "Carteira (X1) não é um número"},
    {"Sofisa Santander", cobBancoSofisaSantander, c400, [](TOrvoCedente& c) { ComCodigos(c); c.Modalidade = "101"; },
     "101", "A", "Carteira (A) não é um número"},
    // Fibra's letter D is its portfolio 110; no other letter is one.
    {"Fibra D", cobBancoFibra, c400, ComCodigos, "D", "E", "Carteira (E) não é um número"},
    {"Fibra", cobBancoFibra, c400, ComCodigos, "121", "d", "Carteira (d) não é um número"},
    {"ABC", cobBancoABCBrasil, c400, [](TOrvoCedente& c) { ComCodigos(c); c.Convenio = "987654"; }, "110", "999",
     "Carteira (999) não é uma carteira do banco; aceitas: 4, 6, 110, 121"},
    {"ABC letra", cobBancoABCBrasil, c400, [](TOrvoCedente& c) { ComCodigos(c); c.Convenio = "987654"; }, "121", "6X",
     "Carteira (6X) não é um número"},
    {"Industrial", cobBancoIndustrialBrasil, c400, ComCodigos, "D", "999",
     "Carteira (999) não é uma carteira do banco; aceitas: 4, 6, 110, 121"},
    {"Industrial letra", cobBancoIndustrialBrasil, c400, ComCodigos, "121", "X", "Carteira (X) não é um número"},
    {"Banese", cobBanese, c400, ComCodigos, "12", "1X", "Carteira (1X) não é um número"},
    {"Banestes", cobBanestes, c240, ComCodigos, "13", "1X", "Carteira (1X) não é um número"},
    {"Banco do Brasil 400", cobBancoDoBrasil, c400, [](TOrvoCedente& c) { c.Convenio = "1234567"; c.Modalidade = "19"; },
     "17", "1X", "Carteira (1X) não é um número"},
    {"Banco do Brasil 240", cobBancoDoBrasil, c240, [](TOrvoCedente& c) { c.Convenio = "1234567"; c.Modalidade = "19"; },
     "17", "1X", "Carteira (1X) não é um número"},
    {"Sicoob", cobBancoob, c240, [](TOrvoCedente& c) { ComCodigos(c); c.Modalidade = "01"; }, "1", "2",
     "Carteira (2) não é uma carteira do banco; aceitas: 1, 3, 9"},
    {"Amazônia", cobBancoDaAmazonia, c240, [](TOrvoCedente& c) { c.CodigoCedente = "987654"; c.Convenio = "1234"; },
     "17", "X", "Carteira (X) não é um número"},
};

class CarteirasDosBancos : public ::testing::TestWithParam<CarteiraDoBanco> {
 protected:
  CarteirasDosBancos() {
    GetParam().cedente(teste::CedenteDeTeste(boleto, GetParam().banco, "1234", "5", "1234567", "8"));
    boleto.LayoutRemessa = GetParam().layout;
  }
  // The remittance of one title in `carteira`: empty when it was made, else its error.
  std::string Remessa(const std::string& carteira) {
    boleto.ListadeBoletos().Clear();
    teste::TituloPaulista(boleto, carteira, rtl::EncodeDate(2025, 2, 1), "DM", "123", 150.00);
    std::string texto;
    return ExceptionMessage([&] { boleto.GerarRemessaStream(1, texto); });
  }
  TOrvoBoleto boleto;
};

TEST_P(CarteirasDosBancos, APortfolioOfTheBankGoesInAndAnyOtherIsRefusedNamingIt) {
  EXPECT_EQ(Remessa(GetParam().aceita), "") << GetParam().aceita;
  const std::string erro = Remessa(GetParam().recusada);
  EXPECT_NE(erro.find(GetParam().erro), std::string::npos) << erro;
  EXPECT_NE(erro.find(boleto.Banco().Nome()), std::string::npos) << erro;
}

INSTANTIATE_TEST_SUITE_P(Bancos, CarteirasDosBancos, ::testing::ValuesIn(kCarteiras),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// The printed nosso número of the banks that rewrite a short portfolio code into the bank's own
// portfolio: a text that is no number is refused there too, never printed as typed on the slip.
TEST(CarteirasDosBancosNoBoleto, APortfolioThatIsNoNumberIsNotPrinted) {
  const struct {
    TOrvoTipoCobranca banco;
    const char* aceita;
    const char* recusada;
  } casos[] = {
      {cobSantander, "4", "4A"}, {cobBancoSofisa, "1", "1B"}, {cobBancoSofisaSantander, "5", "C"}, {cobBancoFibra, "D", "E"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto;
    ComCodigos(teste::CedenteDeTeste(boleto, c.banco, "1234", "5", "1234567", "8"));
    TOrvoTitulo& boa = teste::TituloPaulista(boleto, c.aceita, rtl::EncodeDate(2025, 2, 1), "DM", "123", 150.00);
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCampoNossoNumero(boa); }), "") << c.aceita;
    TOrvoTitulo& ruim = teste::TituloPaulista(boleto, c.recusada, rtl::EncodeDate(2025, 2, 1), "DM", "123", 150.00);
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCampoNossoNumero(ruim); }),
              boleto.Banco().Nome() + ": Carteira (" + c.recusada + ") não é um número");
  }
}

}  // namespace
}  // namespace orvo::boleto
