// boleto/bancos/banco_citibank_test.cpp — Citibank: the nosso-número digit against an independent
// modulo-11 checker, the printed fields, the barcode judged by the interbank checker, the CNAB 240
// remittance laid out by hand from the bank's position tables, CNAB 400 refused, and a return read
// by the generic reader.
#include "boleto/bancos/banco_citibank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using teste::Linha;
using teste::Pos;

class CitiBank : public ::testing::Test {
 protected:
  CitiBank() { Preparar(boleto); }
  // Agency 123 (stored 00123) without digit, account 12345-6 (stored 000000012345), beneficiary
  // code 1234567890.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobCitiBank, "123", "", "12345", "6").CodigoCedente = "1234567890";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "12345", double valor = 150.50) {
    return teste::TituloSimplesDM(b, "1", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "12345", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBoleto boleto;
};

TEST_F(CitiBank, NossoNumeroDigitAndPrintedFields) {
  // modulo 11, weights 2 to 9 over the 11 digits, remainders 0 and 1 giving 0
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n * 7919));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), teste::DigitoMod11Zero(t.NossoNumero(), 9)) << n;
  }
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("12345")), "00000012345-5");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("1")), "00000000001-9");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(Titulo()), "00123/000000012345-6");
  boleto.Cedente().AgenciaDigito = "7";
  boleto.Cedente().ContaDigito = "";
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(Titulo()), "00123-7/000000012345");
  boleto.Cedente().AgenciaDigito = " ";
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(Titulo()), "00123 /000000012345");
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { Titulo("123456789012"); }).find("Tamanho Máximo do Nosso Número é: 11"),
            std::string::npos);
}

TEST_F(CitiBank, BarcodeFreeField) {
  TOrvoTitulo& t = Titulo("1");
  const std::vector<std::string> barras = teste::ConferirSlips(
      boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  // "3", carteira, the account's digits 2 to 10 (of 000000012345 and its digit 6), the nosso número
  // and its digit
  EXPECT_EQ(barras[0].substr(0, 4), "7459");
  EXPECT_EQ(barras[0].substr(19), "3" "001" "000000123" "000000000019");
  t.SetCarteira("112");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19, 4), "3112");
}

// The header, the batch header and the trailers of a remittance of the fixture's beneficiary.
std::string HeaderArquivoCiti(const std::string& remessa) {
  return Linha(240, {{1, "74500000         2" "11222333000181" "1234567890"}, {53, "00000" " " "000000012345"},
                     {73, "Empresa x"}, {103, "CITIBANK"}, {143, "1" "10012025" "000000" + remessa + "040" "01600"}});
}
const std::string kHeaderLoteCiti =
    Linha(240, {{1, "74500011R01  030 2" "011222333000181" "1234567890"}, {54, "00000" " " "000000012345"},
                {74, "Empresa x"}, {184, "00000000" "10012025" "00000000"}});

std::string SegmentoPCiti(const std::string& sequencia, const std::string& nosso_numero_digito,
                          const std::string& documento, const std::string& centavos) {
  return Linha(240, {{1, "7450001300" + sequencia + "P 01" "00000" " " "000000012345"}, {38, nosso_numero_digito},
                     {59, "1" " " "22" + documento}, {78, "05032025" + centavos + "00000" " " "03" "N" "01022025" "1" "00000000"},
                     {127, std::string(15, '0') + "1" "00000000" + std::string(45, '0')}, {196, documento},
                     {221, "300" "2"}, {228, "09" "0000000000"}});
}

std::string SegmentoQCiti(const std::string& sequencia) {
  return Linha(240, {{1, "7450001300" + sequencia + "Q 01" "2" "011444777000161" "Cliente Ltda"}, {74, "Rua A, 10"},
                     {114, "Centro"}, {129, "01310100" "Sao Paulo"}, {152, "SP" "0" + std::string(15, '0')},
                     {210, "000000000"}});
}

TEST_F(CitiBank, Cnab240FileByteForByte) {
  Titulo("12345", 150.50);
  Titulo("1", 10.00);
  Titulo("678", 0.01);
  boleto.LayoutRemessa = c240;
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 240),
                       {HeaderArquivoCiti("000007"), kHeaderLoteCiti,
                        SegmentoPCiti("001", "000000123455", "DOC12345", "000000000015050"), SegmentoQCiti("002"),
                        SegmentoPCiti("003", "000000000019", "DOC1", "000000000001000"), SegmentoQCiti("004"),
                        SegmentoPCiti("005", "000000006785", "DOC678", "000000000000001"), SegmentoQCiti("006"),
                        Linha(240, {{1, "74500015         000008" "000003" "00000000000016051" + std::string(69, '0')}}),
                        Linha(240, {{1, "74599999         000001" "000010" "000000"}})});
  // the same object writes the next remittance with its own titles only
  boleto.ListadeBoletos().Clear();
  Titulo("5", 2.00);
  const std::vector<std::string> outra = teste::GerarEmArquivo(boleto, 8, 240);
  ASSERT_EQ(outra.size(), 6u);
  EXPECT_EQ(Pos(outra[2], 9, 6), "00001P");
  EXPECT_EQ(Pos(outra[4], 18, 29), "000004" "000001" "00000000000000200");
  EXPECT_EQ(Pos(outra[5], 18, 12), "000001" "000006");
}

TEST_F(CitiBank, Cnab240TitleFields) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int linha, pos;
    std::string esperado;
  } casos[] = {
      {"protesto 99 dias após o vencimento, o mais que duas posições levam", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(t.Vencimento() + 99);
       }, 2, 221, "199"},
      {"protesto em 10 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 2, 221, "110"},
      {"protesto antes do vencimento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 1));
       }, 2, 221, "300"},
      {"dmi", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dmi"; }, 2, 107, "03"},
      {"NP", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 2, 107, "99"},
      {"aceite", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Aceite = atSim; }, 2, 109, "A"},
      {"desconto: a data é o vencimento, não a do desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorDesconto = 5.00;
         t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
       }, 2, 142, "1" "05032025" "000000000000500"},
      {"juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 0.155; }, 2, 118, "1" "00000000" "000000000000016"},
      {"IOF e abatimento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorIOF = 0.38;
         t.ValorAbatimento = 1.00;
       }, 2, 166, "000000000000038" "000000000000100"},
      {"baixa após o vencimento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.DataBaixa = rtl::EncodeDate(2025, 4, 4); }, 2,
       224, "1"},
      {"modalidade", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "A12"; }, 2, 58, "A"},
      {"banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 2, 61, "11"},
      {"conta sem dígito: o banco não o exige", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito.clear(); }, 2,
       24, "000000012345"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 3, 14, "Q 02"},
      {"sustar protesto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaSustarProtesto; },
       2, 14, "P 11"},
      {"desconto concedido", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaConcederDesconto; },
       2, 16, "07"},
      {"outro movimento é registro", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaCancelarAbatimento;
       }, 2, 16, "01"},
      {"endereço sem número não leva vírgula", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Numero.clear(); }, 3, 74,
       "Rua A" + std::string(35, ' ')},
      {"pagador pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "529.982.247-25";
       }, 3, 18, "1" "000052998224725"},
      {"CEP de sete dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "7654-321"; }, 3, 129, "07654321"},
      {"avalista com CPF: seus dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
         t.Sacado().SacadoAvalista().NomeAvalista = "Maria Avalista";
       }, 3, 154, "1" "000011144477735" "Maria Avalista"},
      {"avalista de zeros não conta", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "000";
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
       }, 3, 154, "0" + std::string(15, '0') + std::string(40, ' ')},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    ASSERT_EQ(l.size(), 6u) << c.caso;
    EXPECT_EQ(Pos(l[static_cast<std::size_t>(c.linha)], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

TEST_F(CitiBank, Cnab240RichTitleKeepsTheWidth) {
  // (two places for the protest days: the rich title's 120 would be refused)
  teste::TituloCompleto(boleto, "1", "12345", 150.50, cjTaxaMensal).SetDiasDeProtesto(12);
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 240);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Pos(l[2], 221, 3), "112");
  EXPECT_EQ(Pos(l[3], 34, 17), "Jos\xE9 da Concei\xE7\xE3o");  // Windows-1252 in the file
  EXPECT_EQ(Pos(l[3], 74, 40), "Rua das Flores, 123" + std::string(21, ' '));
  EXPECT_EQ(Pos(l[3], 129, 8), "12345678");
  EXPECT_EQ(Pos(l[3], 154, 16), "1" "000011144477735");
}

TEST_F(CitiBank, Cnab400IsRefusedBeforeAnythingIsWritten) {
  Titulo();
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 400 não implementado para esse Banco!");
}

TEST_F(CitiBank, Return240ThroughTheGenericReader) {
  const std::string header = Linha(240, {{1, "74500000         2" "11222333000181"}, {73, "EMPRESA X"},
                                         {143, "2" "15032025"}, {158, "000009"}});
  const std::string t = Linha(240, {{1, "7450001300001T 06"}, {46, "00000012345"}, {58, "1"},
                                    {74, "05032025" "000000000015050"}, {106, "S12345"}});
  const std::string u = Linha(240, {{1, "7450001300002U 06"}, {78, "000000000014850"}, {138, "14032025"}});
  teste::LerRetornoDasLinhas(boleto, {header, Linha(240, {{1, "74500011T01"}}), t, u, Linha(240, {{1, "74500015"}}),
                                      Linha(240, {{1, "74599999"}})});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& titulo = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(titulo.NossoNumero(), "00000012345");
  EXPECT_EQ(titulo.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(titulo.ValorRecebido, Currency(148.50));
  EXPECT_EQ(titulo.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  // the bank has no occurrence table of its own
  EXPECT_EQ(titulo.OcorrenciaOriginal().Tipo, toRemessaRegistrar);
}

}  // namespace
}  // namespace orvo::boleto
