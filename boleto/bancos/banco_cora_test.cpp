// boleto/bancos/banco_cora_test.cpp — Cora: the printed nosso número with the CNPJ root, the barcode
// judged by the interbank checker, and every CNAB remittance and return refused with the bank's own
// exception before anything is written.
#include "boleto/bancos/banco_cora.h"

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

class Cora : public ::testing::Test {
 protected:
  Cora() { Preparar(boleto); }
  // Agency 0001, account 12345-6, CNPJ 12.345.678/0001-95.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBancoCora, "1", "0", "12345", "6").SetCNPJCPF("12.345.678/0001-95");
  }
  TOrvoBoleto boleto;
};

TEST_F(Cora, PrintedFieldsAndBarcode) {
  TOrvoTitulo& t = teste::TituloSimplesDM(boleto, "1", "1");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "12345678" "0000000001");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "0001");
  const std::vector<std::string> barras =
      teste::ConferirSlips(boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "4039");
  EXPECT_EQ(barras[0].substr(19), "00000" "12345678" "0000000001" "01");
  // a CPF gives its first eight digits
  boleto.Cedente().TipoInscricao = TOrvoPessoaCedente::pFisica;
  boleto.Cedente().SetCNPJCPF("529.982.247-25");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "52998224" "0000000001");
  // without a document the free field is short: no barcode is built
  boleto.Cedente().SetCNPJCPF("");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("esperados 25 dígitos"), std::string::npos);
}

TEST_F(Cora, EveryCnabFileIsRefusedWithTheBanksException) {
  for (TOrvoLayoutRemessa layout : {c400, c240}) {
    TOrvoBoleto b;
    Preparar(b);
    teste::TituloSimplesDM(b, "1", "1");
    b.LayoutRemessa = layout;
    EXPECT_EQ(teste::RecusaDaRemessa(b), layout == c400 ? "ESSE METODO TOrvoBancoCora Remessa 400 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE"
                                                        : "ESSE METODO TOrvoBancoCora Remessa 240 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
  }
  rtl::TStringList linhas;
  EXPECT_THROW(boleto.Banco().BancoClass().LerRetorno400(linhas), EOrvoBoletoCoraException);
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {Linha(400, {{1, "02RETORNO"}, {77, "403"}}), Linha(400, {{1, "9"}})});
            }),
            "ESSE METODO TOrvoBancoCora Retorno 400 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {Linha(240, {{1, "40300000"}, {143, "2"}}), Linha(240, {{1, "40399999"}})});
            }),
            "ESSE METODO TOrvoBancoCora Retorno 240 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
  // with no title the component's own check answers first
  boleto.ListadeBoletos().Clear();
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Lista de Boletos está vazia");
}

}  // namespace
}  // namespace orvo::boleto
