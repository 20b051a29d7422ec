// boleto/bancos/banco_bic_test.cpp — Bic through Bradesco: both nosso-número digits judged by
// independent modulo-11 checkers, the barcode judged by the interbank checker, the CNAB 400
// remittance of two records per title written to a real file and compared byte for byte with
// records laid out by hand, the refusals, and the tables.
#include "boleto/bancos/banco_bic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

// The remainder of the weighted sum by 11, weights 2 up to `maior` from the rightmost digit.
int RestoBic(const std::string& digitos, int maior) {
  int soma = 0, peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == maior ? 2 : peso + 1;
  }
  return soma % 11;
}

// The printed digit: weights 2 to 7, remainder 1 "P", remainder 0 "0", else 11 minus it.
std::string DigitoImpresso(const std::string& digitos) {
  const int r = RestoBic(digitos, 7);
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

// The digit of the file: weights 2 to 9, remainders 0 and 10 "1", remainder 1 "0".
std::string DigitoArquivo(const std::string& digitos) {
  const int r = RestoBic(digitos, 9);
  return r == 0 || r == 10 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

class Bic : public ::testing::Test {
 protected:
  Bic() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBicBanco);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.Modalidade = "123";
    c.CodigoCedente = "456";
    c.CodigoTransmissao = "1234567890";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, carteira 09, paid by a company in Brasília.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "09") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBancoBic& Banco() { return dynamic_cast<TOrvoBancoBic&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Bic, BothDigitsAgainstTheIndependentCheckers) {
  const struct {
    const char* numero;
    const char* impresso;
    const char* arquivo;
  } casos[] = {{"42", "5", "6"}, {"14", "P", "1"}, {"5", "", "1"}, {"999999", "", ""}, {"1", "", ""}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.numero);
    const std::string impresso = DigitoImpresso("09" "23" "456" + t.NossoNumero());
    const std::string arquivo = DigitoArquivo("123" + t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), impresso) << c.numero;
    EXPECT_EQ(Banco().CalcularDigitoVerificadorArquivo(t), arquivo) << c.numero;
    if (*c.impresso) {
      EXPECT_EQ(impresso, c.impresso) << c.numero;
    }
    if (*c.arquivo) {
      EXPECT_EQ(arquivo, c.arquivo) << c.numero;
    }
  }
  EXPECT_EQ(RestoBic("123000005", 9), 10);  // remainder 10 is also "1"
  TOrvoTitulo& t = Titulo("14");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/23456000014-P");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/1234567-8");
}

TEST_F(Bic, BarcodeHasItsFieldsFittedOrRefused) {
  for (const char* carteira : {"09", "3"}) {
    TOrvoTitulo& t = Titulo("42", carteira);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "2379");
    EXPECT_EQ(barras.substr(5, 14), teste::FatorFebraban(2025, 3, 5) + "0000015050");
    // agency, carteira, modality, beneficiary code, nosso número, account and "0"
    EXPECT_EQ(barras.substr(19), "1234" + t.Carteira() + "23" "456" "000042" "1234567" "0");
    EXPECT_EQ(foundation::FiltrarDigitos(boleto.Banco().MontarLinhaDigitavel(barras, &t)),
              teste::LinhaDigitavelFebraban(barras));
  }
  // a beneficiary code of 4 digits would shift the free field: refused naming it
  TOrvoTitulo& t = Titulo("42");
  boleto.Cedente().CodigoCedente = "4567";
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("CodigoCedente"), std::string::npos);
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

TEST_F(Bic, Cnab400FileByteForByte) {
  Titulo("42");
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 3, 400);
  const std::string header = Linha(400, {{1, "01REMESSA02" "COBRANCA"}, {27, "1234567890"}, {44, "123" "EMPRESA X"},
                                         {77, "320" "BICBANCO"}, {95, "100125" "01600" "BPI" "0000003"},
                                         {395, "000001"}});
  const std::string tipo1 = Linha(
      400, {{1, "1" "02" "011222333000181" "1234567890"}, {63, "0" "0000426"},
            {108, "4" "01" "SEU42"},
            {121, "050325" "0000000015050" "320" "00900" "01" "N" "010225" "0000" "0000000000000" "000000"
                  "0000000000000" "0000000000000" "0000000000000" "02" "011444777000161" "CLIENTE LTDA"},
            {276, "RUA A10"}, {316, "CENTRO"}, {328, "70000000" "BRASILIA"}, {351, "DF" "3" "060325" "0000000000000"},
            {394, "9" "000002"}});
  const std::string tipo2 = Linha(400, {{1, "2" "02" "011222333000181" "1234567890"}, {63, "0" "0000426"},
                                        {108, "CLIENTE LTDA"}, {148, "  " "000000000000000"}, {395, "000003"}});
  teste::EsperarLinhas(linhas, {header, tipo1, tipo2, Linha(400, {{1, "9"}, {395, "000004"}})});
}

TEST_F(Bic, Cnab400DetailRules) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int registro;  // 0 type 1, 1 type 2
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"protest 10 days after the due date", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 10); },
       0, 157, 4, "0700"},
      {"protest days", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 10); }, 0, 392, 2, "10"},
      {"a protest on the due date falls to the instructions",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(t.Vencimento());
         t.Instrucao1 = "6";
       },
       0, 157, 4, "0600"},
      {"other occurrences", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias; },
       0, 157, 4, "9999"},
      {"a fine of 2%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2; }, 0, 353, 20,
       "2" "060325" "0000000000200"},
      {"carteira 1 writes its digit", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("1"); }, 0, 108, 1, "1"},
      {"a guarantor company", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().NomeAvalista = "Avalista 123 SA";
         t.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
       },
       1, 148, 17, "02" "011444777000161"},
      {"a guarantor person", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().SacadoAvalista().CNPJCPF = "123.456.789-09"; },
       1, 148, 17, "01" "000012345678909"},
      {"the bank emits a title without number", [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().ResponEmissao = tbBancoEmite;
         t.SetNossoNumero("");
       },
       0, 63, 8, "00      "},
      {"a species of the list", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 0, 148, 2, "02"},
      {"a hyphenated CEP: its digits", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "01310-100"; }, 0, 328, 8,
       "01310100"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().ResponEmissao = tbCliEmite;
    TOrvoTitulo& t = Titulo("42");
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    remessa.Add("header");
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 3) << c.caso;
    EXPECT_EQ(remessa[1].size(), 400u) << c.caso;
    EXPECT_EQ(remessa[2].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[2], 395, 6), "000003") << c.caso;
    EXPECT_EQ(Pos(remessa[1 + c.registro], c.pos, c.n), c.esperado) << c.caso;
  }
}

TEST_F(Bic, RecordsThatWouldNotFitAreRefusedAndCnab240Too) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoTitulo&);
    const char* campo;
  };
  const Caso casos[] = {
      {"carteira 17 has no one-character code", [](TOrvoTitulo& t) { t.SetCarteira("17"); }, "Carteira \"17\""},
      {"protest 100 days after the due date", [](TOrvoTitulo& t) { t.SetDataProtesto(t.Vencimento() + 100); },
       "DiasDeProtesto"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("42");
    c.preparar(t);
    rtl::TStringList remessa;
    const std::string erro = ExceptionMessage([&] { Banco().GerarRegistroTransacao400(t, remessa); });
    EXPECT_EQ(erro.rfind("Bic: ", 0), 0u) << c.caso << ": " << erro;
    EXPECT_NE(erro.find(c.campo), std::string::npos) << c.caso << ": " << erro;
    EXPECT_EQ(remessa.Count(), 0) << c.caso;
  }
  boleto.ListadeBoletos().Clear();
  Titulo("42");
  boleto.LayoutRemessa = c240;
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- return -------------------------------------------------------------------------------------

// The generic CNAB 400 reader reads Bic's files with Bic's occurrence table and HSBC's reasons.
TEST_F(Bic, ReturnThroughTheGenericReaderWithItsTables) {
  boleto.LeCedenteRetorno = true;
  const std::string header = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000000456" "EMPRESA X"},
                                         {77, "237BRADESCO"}, {95, "100125"}});
  const std::string pago = Linha(400, {{1, "1" "02" "11222333000181"}, {26, "1234" "1234567" "8"}, {38, "SEU42"},
                                       {71, "000042"}, {108, "4" "22" "060325" "DOC42"},
                                       {147, "050325" "0000000015050"}, {319, "00"}});
  const std::string recusado = teste::ComCampos(pago, {{109, "32"}, {319, "01"}});
  teste::LerRetornoDasLinhas(boleto, {header, pago, recusado, Linha(400, {{1, "9"}})});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoTituloPagamentoCancelado);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  TOrvoTitulo& r = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(r.OcorrenciaOriginal().Tipo, toRetornoComandoRecusado);
  ASSERT_GE(r.DescricaoMotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "01-Código do Banco inválido");
}

// ---- tables -------------------------------------------------------------------------------------

TEST_F(Bic, OccurrenceAndReasonTables) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 6, toRetornoLiquidado, "06", "06-Liquidação normal"},
      {c400, 16, toRetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
      {c400, 22, toRetornoTituloPagamentoCancelado, "22", "22-Titulo com Pagamento Cancelado"},
      {c400, 34, toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
      {c400, 99, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
      {c400, 40, toRetornoOutrasOcorrencias, "01", ""},
  });
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(31), toRemessaOutrasOcorrencias);
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 42), "42-Rateio nao efetuado");
  EXPECT_EQ(boleto.Banco().Numero(), 237);
  EXPECT_EQ(boleto.Banco().Nome(), "Bradesco");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 6);
}

}  // namespace
}  // namespace orvo::boleto
