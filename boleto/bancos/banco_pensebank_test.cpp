// boleto/bancos/banco_pensebank_test.cpp — PenseBank over the Banco do Brasil layout: the printed
// fields, the barcode (the same as Banco do Brasil's for the same title), the interest codes and
// the bank name in the remittance headers.
#include "boleto/bancos/banco_pensebank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/febraban_test_support.h"

namespace orvo::boleto {
namespace {

using teste::Pos;

TEST(PenseBank, PrintedFieldsAndBarcodeOnTheBancoDoBrasilLayout) {
  TOrvoBoleto pense, brasil;
  teste::CedenteBB(pense, cobPenseBankAPI, "123456");
  teste::CedenteBB(brasil, cobBancoDoBrasil, "123456");
  pense.Cedente().Modalidade = "19";
  TOrvoTitulo& t = teste::TituloBB(pense, "12");
  TOrvoTitulo& tb = teste::TituloBB(brasil, "12");
  TOrvoBancoClass& banco = pense.Banco().BancoClass();
  ASSERT_NE(dynamic_cast<TOrvoBancoPenseBank*>(&banco), nullptr);
  EXPECT_EQ(pense.Banco().Nome(), "Pense Bank");
  EXPECT_EQ(dynamic_cast<TOrvoBancoPenseBank&>(banco).FormatarNossoNumero(t), "00012345600012");
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), "00012345600012-2");
  EXPECT_EQ(banco.MontarCampoCodigoCedente(t), "1234/56789");
  EXPECT_EQ(banco.MontarCampoCarteira(t), "17") << "no modality suffix";
  const std::string barras = banco.MontarCodigoBarras(t);
  EXPECT_EQ(barras, brasil.Banco().BancoClass().MontarCodigoBarras(tb));
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(19), "12345600012" "1234" "00056789" "17");
  EXPECT_EQ(pense.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Pense Bank");

  // interest code 0 is accepted here, not at Banco do Brasil
  t.SetCodigoMora("0");
  EXPECT_EQ(t.CodigoMora(), "0");
  EXPECT_THROW(tb.SetCodigoMora("0"), EOrvoBoleto);
}

TEST(PenseBank, RemittancesAreTheBancoDoBrasilFilesWithThisName) {
  TOrvoBoleto pense, brasil;
  teste::CedenteBB(pense, cobPenseBankAPI, "123456");
  teste::CedenteBB(brasil, cobBancoDoBrasil, "123456");
  teste::TituloBB(pense, "12");
  teste::TituloBB(brasil, "12");
  std::vector<std::string> de_pense = teste::GerarEmArquivo(pense, 3, 400);
  const std::vector<std::string> de_brasil = teste::GerarEmArquivo(brasil, 3, 400);
  EXPECT_EQ(Pos(de_pense[0], 80, 15), "PENSEBANK      ");
  de_pense[0].replace(79, 15, "BANCODOBRASIL  ");
  EXPECT_EQ(de_pense, de_brasil);

  pense.LayoutRemessa = c240;
  EXPECT_EQ(Pos(teste::GerarEmArquivo(pense, 3, 240)[0], 103, 30), "PENSE BANK" + std::string(20, ' '));
}

}  // namespace
}  // namespace orvo::boleto
