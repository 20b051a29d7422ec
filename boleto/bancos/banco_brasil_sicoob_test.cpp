// boleto/bancos/banco_brasil_sicoob_test.cpp — Sicoob through Banco do Brasil: the nosso-número
// digit against an independent checker, the barcode judged by the interbank checker, the CNAB 240
// remittance of a header record, P and Q per title and a trailer record, laid out by hand, the
// refused records, the return read from hand-made files with the nosso-número width put back, and
// the code tables.
#include "boleto/bancos/banco_brasil_sicoob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 9, 8, ... 2 from the rightmost digit, then 9 again; the remainder is
// the digit, 10 giving "0".
std::string DigitoBrasilSicoob(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (9 - static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 10 ? "0" : std::to_string(r);
}

class BrasilSicoob : public ::testing::Test {
 protected:
  BrasilSicoob() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, convênio 3, transmission code 4321.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoDoBrasilSICOOB, "1234", "5", "56789", "0");
    c.Convenio = "3";
    c.CodigoTransmissao = "4321";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "5", double valor = 150.50) {
    TOrvoTitulo& t = teste::TituloPaulista(b, "17", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
    t.DataProcessamento = rtl::EncodeDate(2025, 2, 2);
    return t;
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "5", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoBrasilSICOOB& Banco() { return dynamic_cast<TOrvoBancoBrasilSICOOB&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(BrasilSicoob, NossoNumeroDigitAgainstTheIndependentChecker) {
  const struct {
    const char* nosso_numero;
    const char* digito;
  } casos[] = {{"5", "7"}, {"3", "0"}, {"9", "0"}, {"1", ""}, {"1234567", ""}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.nosso_numero);
    const std::string base = "0000000003" + t.NossoNumero();
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoBrasilSicoob(base)) << c.nosso_numero;
    if (*c.digito) {
      EXPECT_EQ(DigitoBrasilSicoob(base), c.digito) << c.nosso_numero;
    }
  }
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("5")), "00000000030000005");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo("5")), "1234-5/00056789-0");
}

TEST_F(BrasilSicoob, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("5");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0019");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(19), "000000" "0000000003" "0000005" "17");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(BrasilSicoob, Cnab240OfThreeTitlesHasEightRecords) {
  Titulo("1", 1.00);
  Titulo("2", 2.00);
  Titulo("3", 3.50);
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[0], Linha(240, {{1, "75600001R0000000  1234" "0004321" "00000567890"}, {71, "EMPRESA X"},
                              {181, "00000007" "10012025" "00000000000"}}));
  EXPECT_EQ(l[1], Linha(240, {{1, "0000000300001P 01"}, {41, "00000000030000001" "9" "02" "2 "},
                              {63, "             S1" "05032025" "000000000000100" "000000" "N"},
                              {110, "02022025" "1" + std::string(15, '0') + "000000000" "00000000" + std::string(15, '0')},
                              {181, std::string(15, '0') + std::string(21, ' ') + "DOC1" "0" "00" "0000" "09" +
                                        std::string(10, '0') + "0"}}));
  EXPECT_EQ(l[2], Linha(240, {{1, "0000000300002Q 01" "02" "11444777000161"}, {34, std::string(28, ' ') + "Cliente Ltda"},
                              {74, std::string(31, ' ') + "Rua A, 10"}, {114, "         Centro" "01310100"},
                              {137, "      Sao Paulo" "SP" "01" + std::string(14, '0')}}));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Pos(l[1 + i], 1, 14), "00000003" + foundation::InteiroComZeros(i + 1, 5) + (i % 2 ? "Q" : "P")) << i;
  EXPECT_EQ(l[7], Linha(240, {{1, "00000005"}, {18, "000008" "00000000000000650" "000000"}}));
  // the title keeps its species
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->EspecieDoc, "DM");
}

TEST_F(BrasilSicoob, Cnab240CodesAndRefusals) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"multa antes dos juros", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.ValorMoraJuros = 0.05;
       }, 118, "3000000000000200"},
      {"juros", [](TOrvoTitulo& t) { t.ValorMoraJuros = 0.05; }, 118, "2000000000000005"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15)); }, 221, "110"},
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 16, "02"},
      {"DS", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 59, "04"},
      {"código de duas letras", [](TOrvoTitulo& t) { t.EspecieDoc = "99"; }, 59, "99"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"protesto em 120 dias", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "Banco do Brasil SICOOB: DiasDeProtesto do título \"DOC5\" (120) não cabe em 2 posições"},
      {"espécie de três letras", [](TOrvoTitulo& t) { t.EspecieDoc = "DMI"; },
       "Banco do Brasil SICOOB: espécie \"DMI\" sem código no banco do título \"DOC5\""},
      {"CEP longo", [](TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "Banco do Brasil SICOOB: CEP do título \"DOC5\" (013101000) não cabe em 8 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  Titulo();
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 400 não implementado para esse Banco!");
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeaderRetornoBrasilSicoob =
    Linha(240, {{1, "75600001R"}, {71, "EMPRESA X"}, {143, "2"}, {158, "000009"}, {189, "15032025"}});
const std::string kTRetornoBrasilSicoob =
    Linha(240, {{1, "0000000300001T 06"}, {38, "00000000030000005   " "17" "DOC5"},
                {75, "05032025" "000000000015050"}, {106, "S5"}, {134, "02" "11222333000181"},
                {200, "000000000000150" "01" "  " "99"}});
const std::string kURetornoBrasilSicoob =
    Linha(240, {{1, "0000000300002U 06"},
                {18, "000000000000004" "000000000000003" "000000000000002" "000000000015000"},
                {123, "000000000000005" "14032025" "17032025"}});

TEST_F(BrasilSicoob, ReturnReadsTheTitlesAndPutsTheWidthBack) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoBrasilSicoob, kTRetornoBrasilSicoob,
                                      kURetornoBrasilSicoob, Linha(240, {{1, "00000005"}, {8, "9"}})});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000000030000005");
  EXPECT_EQ(t.Carteira(), "17");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "01\r\n99\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "01-Liquidação normal\r\n\r\n");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorIOF, Currency());
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  // after the reading a nosso número is seven digits again, and its barcode 44
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 7);
  TOrvoTitulo& novo = Titulo("5");
  EXPECT_EQ(novo.NossoNumero(), "0000005");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(novo).size(), 44u);
  // another CNPJ, and another bank
  rtl::TStringList linhas;
  linhas.Add(kHeaderRetornoBrasilSicoob);
  linhas.Add(ComCampos(kTRetornoBrasilSicoob, {{136, "11444777000161"}}));
  linhas.Add(Linha(240, {{1, "00000005"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 7);
  boleto.NomeArqRetorno = "ret.txt";
  linhas.Clear();
  linhas.Add(ComCampos(kHeaderRetornoBrasilSicoob, {{1, "001"}}));
  linhas.Add(Linha(240, {{1, "00000005"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }),
            "ret.txtnãoé um arquivo de retorno do Banco do Brasil");
}

TEST_F(BrasilSicoob, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c240, 2, toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
               {c240, 3, toRetornoComandoRecusado, "03", "03-Comando recusado"},
               {c240, 98, toRetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
               {c240, 50, toRetornoOutrasOcorrencias, "02", "02-Confirmação de Entrada de Título"}});
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoTipoCobrancaAlterado), "72");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoDebitoEmConta), "20-Débito em Conta");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(11), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c240, toRetornoComandoRecusado, 14, "14 - Identificação da distribuição do bloqueto inválida"},
               {c240, toRetornoComandoRecusado, 88, "88 – Arquivo em duplicidade"},
               {c240, toRetornoBaixaSolicitada, 90, "90-Baixa automática"},
               {c240, toRetornoRegistroConfirmado, 18, "18-Por alteração de carteira"},
               {c240, toRetornoRegistroConfirmado, 5, ""}});
}

}  // namespace
}  // namespace orvo::boleto
