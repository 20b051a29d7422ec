// boleto/bancos/banco_asaas_test.cpp — Asaas: the printed fields, the barcode's free field judged by
// the interbank checker, and every CNAB remittance and return refused with the bank's own exception
// before anything is written.
#include "boleto/bancos/banco_asaas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;

class Asaas : public ::testing::Test {
 protected:
  Asaas() { Preparar(boleto); }
  // Agency 0001 without digit, account 0001234-5.
  static void Preparar(TOrvoBoleto& b) { teste::CedenteDeTeste(b, cobBancoAsaas, "1", "", "1234", "5"); }
  TOrvoBoleto boleto;
};

TEST_F(Asaas, PrintedFieldsAndBarcode) {
  TOrvoTitulo& t = teste::TituloSimplesDM(boleto, "9", "123");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "000000123");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "0001 / 1234-5");
  const std::vector<std::string> barras =
      teste::ConferirSlips(boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "4619");
  EXPECT_EQ(barras[0].substr(19), "111" + std::string(11, '0') + "000000123" "09");
  boleto.Cedente().SetConta("0000000");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "0001 / 0-5");
}

TEST_F(Asaas, EveryCnabFileIsRefusedWithTheBanksException) {
  // the agency's digit is not required: the refusal is the bank's own
  for (TOrvoLayoutRemessa layout : {c400, c240}) {
    TOrvoBoleto b;
    Preparar(b);
    teste::TituloSimplesDM(b, "9", "123");
    b.LayoutRemessa = layout;
    EXPECT_EQ(teste::RecusaDaRemessa(b), layout == c400 ? "ESSE METODO TOrvoBancoAsaas Remessa CNAB400 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE"
                                                        : "ESSE METODO TOrvoBancoAsaas Remessa CNAB240 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
  }
  rtl::TStringList linhas;
  EXPECT_THROW(boleto.Banco().BancoClass().LerRetorno240(linhas), EOrvoBoletoAsaasException);
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {Linha(240, {{1, "46100000"}, {143, "2"}}), Linha(240, {{1, "46199999"}})});
            }),
            "ESSE METODO TOrvoBancoAsaas Retorno CNAB240 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {Linha(400, {{1, "02RETORNO"}, {77, "461"}}), Linha(400, {{1, "9"}})});
            }),
            "ESSE METODO TOrvoBancoAsaas Retorno CNAB400 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
}

}  // namespace
}  // namespace orvo::boleto
