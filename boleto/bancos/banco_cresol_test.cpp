// boleto/bancos/banco_cresol_test.cpp — Cresol under its own number (133): the barcode judged by the
// interbank checker, the nosso-número digit against the independent modulo-11 checker, the CNAB 240
// remittance laid out by hand from the record tables (header under "CRESOL CONFEDERAÇÃO", P, Q, R,
// the general trailers), the detail rules case by case, a remittance abandoned and made again, and
// the CNAB 240 return reader.
#include "boleto/bancos/banco_cresol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// The bank's name of the CNAB 240 header as the file holds it (Windows-1252).
const std::string kCresolConfederacao = "CRESOL CONFEDERA\xC7\xC3O";

class Cresol : public ::testing::Test {
 protected:
  Cresol() { Preparar(boleto); }
  // Agency 01234-5, account 0056789-0, convênio 4567890.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBancoCresol, "1234", "5", "56789", "0").Convenio = "4567890";
    b.LayoutRemessa = c240;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "16", double valor = 150.50) {
    return teste::TituloPaulista(b, "09", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "16", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

// The lines of a title's P and Q as laid out by hand (title of TituloPaulista, no fine).
std::string SegmentoPCresol133(const std::string& seq, const std::string& nn12, const std::string& doc) {
  return Linha(240, {{1, "1330001300" + seq + "P 01"},
                     {18, "01234" "0" "000000056789" "0" " " "00000000"},
                     {46, nn12 + "0" "00" "2" "2" + doc},
                     {78, "05032025" "000000000015050" "00000" " " "02" "N" "01022025" "0" "00000000"
                          "000000000000000" "0" "00000000" "000000000000000" "000000000000000" "000000000000000"},
                     {196, "S" + doc.substr(3)},
                     {221, "3" "00" "0"},
                     {228, "09" "00000000000"}});
}
std::string SegmentoQCresol133(const std::string& seq) {
  return Linha(240, {{1, "1330001300" + seq + "Q 01"},
                     {18, "2" "011444777000161" "Cliente Ltda"},
                     {74, "Rua A 10"},
                     {114, "Centro"},
                     {129, "01310100" "Sao Paulo"},
                     {152, "SP" "0" "000000000000000"},
                     {210, "000"}});
}

TEST_F(Cresol, IdentityDigitBarcodeAndPrintedFields) {
  EXPECT_EQ(Banco().Numero(), 133);
  EXPECT_EQ(Banco().Digito(), 3);
  EXPECT_EQ(Banco().Nome(), "Cresol");
  EXPECT_EQ(Banco().NumeroCorrespondente(), 0);
  for (int n = 1; n <= 30; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), teste::DigitoMod11P("09" + t.NossoNumero())) << n;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "1339");
    std::string linha;
    for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
      if (c >= '0' && c <= '9') linha += c;
    EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras)) << n;
  }
  TOrvoTitulo& t = Titulo("16");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "00000000016-" + teste::DigitoMod11P("0900000000016"));
  // the inherited CNAB 400 header names the bank by its own number and name
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(Pos(teste::GerarEmArquivo(boleto, 1, 400)[0], 77, 18), "133CRESOL         ");
}

TEST_F(Cresol, Cnab240FileByteForByte) {
  TOrvoTitulo& t = Titulo("16");
  t.PercentualMulta = 2;
  Titulo("17");
  const std::string nn16 = "00000000016" + teste::DigitoMod11P("0900000000016");
  const std::string nn17 = "00000000017" + teste::DigitoMod11P("0900000000017");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  teste::EsperarLinhas(
      l, {Linha(240, {{1, "13300000"}, {18, "2" "11222333000181" "00000000000004567890" "01234" "5"},
                      {59, "000000056789" "0" " " "Empresa x"}, {103, kCresolConfederacao},
                      {143, "1" "10012025" "000000" "000007" "084" "00000"}, {192, "REMESSA-PRODUCAO"}}),
          Linha(240, {{1, "13300011R01"}, {14, "042"}, {18, "2" "011222333000181" "00000000000004567890" "01234" "5"},
                      {60, "000000056789" "0" " " "Empresa x"}, {184, "00000007" "10012025" "00000000"}}),
          SegmentoPCresol133("001", nn16, "DOC16"), SegmentoQCresol133("002"),
          Linha(240, {{1, "1330001300003R 01"},
                      {18, "0" "00000000" "000000000000000" "0" "00000000" "000000000000000"},
                      {66, "2" "06032025" "000000000000200"},
                      {200, "00000000" "000" "00000" " " "000000000000" "  " "0"}}),
          SegmentoPCresol133("004", nn17, "DOC17"), SegmentoQCresol133("005"),
          Linha(240, {{1, "13300015"}, {18, "000007" "000000" + std::string(17, '0') + "000000" + std::string(17, '0') +
                                               "000000" + std::string(17, '0') + "000000" + std::string(17, '0')}}),
          Linha(240, {{1, "13399999"}, {18, "000001" "000009" "000000"}})});
  EXPECT_EQ(Banco().Nome(), "Cresol");
}

TEST_F(Cresol, Cnab240DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int linha;  // 0 P, 1 Q, 2 R
    int pos;
    std::string esperado;
  } casos[] = {
      {"protesto em 5 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, 0, 221, "105"},
      {"sem protesto", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(0); }, 0, 221, "300"},
      {"espécie em minúsculas", [](TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 0, 107, "99"},
      {"espécie DSI", [](TOrvoTitulo& t) { t.EspecieDoc = "DSI"; }, 0, 107, "04"},
      {"nosso número zerado: só os zeros", [](TOrvoTitulo& t) { t.SetNossoNumero("0"); }, 0, 46, "000000000000"},
      {"banco emite", [](TOrvoTitulo& t) { t.OrvoBoleto().Cedente().ResponEmissao = tbBancoEmite; }, 0, 61, "1"},
      {"banco reemite", [](TOrvoTitulo& t) { t.OrvoBoleto().Cedente().ResponEmissao = tbBancoReemite; }, 0, 61, "3"},
      {"banco pré-emite: o cliente imprime", [](TOrvoTitulo& t) {
         t.OrvoBoleto().Cedente().ResponEmissao = tbBancoPreEmite;
       }, 0, 61, "2"},
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 0, 16, "02"},
      {"sustar protesto", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtesto; }, 0,
       16, "11"},
      {"juros por dia sem código: código 1", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.5;
         t.CodigoMoraJuros = cjValorDia;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 0, 118, "1" "06032025" "000000000000150"},
      {"taxa mensal: código 2", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 2;
         t.CodigoMoraJuros = cjTaxaMensal;
       }, 0, 118, "2" "00000000" "000000000000200"},
      {"desconto com data", [](TOrvoTitulo& t) {
         t.TipoDesconto = tdValorFixoAteDataInformada;
         t.ValorDesconto = 3.25;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 0, 142, "1" "01032025" "000000000000325"},
      {"CPF com pontos e traço", [](TOrvoTitulo& t) {
         t.Sacado().Pessoa = pJuridica;
         t.Sacado().CNPJCPF = "123.456.789-09";
       }, 1, 18, "1" "000012345678909"},
      {"CEP com traço: só os dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "1310-100"; }, 1, 129, "01310100"},
      {"segundo desconto: R sem multa", [](TOrvoTitulo& t) {
         t.TipoDesconto2 = tdValorFixoAteDataInformada;
         t.DataDesconto2 = rtl::EncodeDate(2025, 3, 2);
         t.ValorDesconto2 = 1.10;
       }, 2, 18, "1" "02032025" "000000000000110" "0" "00000000" "000000000000000" "1" "00000000" + std::string(15, '0')},
      {"multa com data própria", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.DataMulta = rtl::EncodeDate(2025, 3, 10);
       }, 2, 66, "2" "10032025" "000000000000250"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    ASSERT_GT(l.size(), static_cast<std::size_t>(2 + c.linha)) << c.caso;
    EXPECT_EQ(Pos(l[2 + c.linha], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // P and Q only without second or third discount and without fine
  Titulo();
  EXPECT_EQ(teste::GerarEmArquivo(boleto, 1, 240).size(), 6u);
  // the payer's person follows its document
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  t.Sacado().CNPJCPF = "123.456.789-09";
  teste::GerarEmArquivo(boleto, 2, 240);
  EXPECT_EQ(t.Sacado().Pessoa, pFisica);
  t.Sacado().CNPJCPF = "11.444.777/0001-61";
  t.Sacado().Pessoa = pFisica;
  EXPECT_EQ(Pos(teste::GerarEmArquivo(boleto, 3, 240)[3], 18, 1), "2");
  EXPECT_EQ(t.Sacado().Pessoa, pJuridica);
}

TEST_F(Cresol, InterestWithoutCodeIsRefusedAndAnAbandonedRemittanceLeavesNothing) {
  Titulo("16");
  TOrvoTitulo& t = Titulo("17");
  t.ValorMoraJuros = 0.5;
  t.CodigoMoraJuros = cjTaxaDiaria;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !");
  // the same component, the title mended: numbering from 1, only this remittance's records
  t.CodigoMoraJuros = cjValorDia;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 2, 240);
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(Pos(l[2], 9, 6), "00001P");
  EXPECT_EQ(Pos(l[5], 9, 6), "00004Q");
  EXPECT_EQ(Pos(l[6], 18, 6), "000006");
  EXPECT_EQ(Pos(l[7], 24, 6), "000008");
}

// A layout whose general header fails part way: the name must still come back.
class CresolHeaderComFalha : public TOrvoBancoCresol {
 public:
  using TOrvoBancoCresol::TOrvoBancoCresol;
  std::string MontarCampoConvenio(int) override {
    nome_durante = Nome();
    throw EOrvoBoleto("falha no convênio");
  }
  std::string nome_durante;
};

TEST_F(Cresol, TheHeaderNameLastsOnlyForTheHeader) {
  CresolHeaderComFalha banco(boleto.Banco());
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroHeader240(1); }), "falha no convênio");
  EXPECT_EQ(banco.nome_durante, "CRESOL CONFEDERAÇÃO");
  EXPECT_EQ(banco.Nome(), "Cresol");
  const std::string header = Banco().GerarRegistroHeader240(1);
  EXPECT_NE(header.find("CRESOL CONFEDERAÇÃO"), std::string::npos);
  EXPECT_EQ(Banco().Nome(), "Cresol");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoCresol133 =
    Linha(240, {{1, "13300000"}, {18, "2" "11222333000181" "4567890"}, {53, "04321" "7" "000000098765" "3"},
                {73, "EMPRESA X"}, {143, "2" "15032025"}, {158, "000009"}});
const std::string kLoteRetornoCresol133 = Linha(240, {{1, "13300011"}});
const std::string kSegmentoTCresol133 =
    Linha(240, {{1, "1330001300001T 02"}, {38, "00000000016"}, {58, "1" "DOC16"}, {74, "05032025" "000000000015050"},
                {106, "S16"}, {199, "000000000000250"}});
const std::string kSegmentoUCresol133 =
    Linha(240, {{1, "1330001300002U 02"}, {18, "000000000000110"}, {78, "000000000015160"},
                {138, "14032025" "15032025"}});
const std::string kTrailerRetornoCresol133 = Linha(240, {{1, "13399999"}});

TEST_F(Cresol, Return240) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoCresol133, kLoteRetornoCresol133, kSegmentoTCresol133, kSegmentoUCresol133,
               ComCampos(kSegmentoTCresol133, {{16, "03"}, {38, "00000000017"}, {214, "A1" "00" "  " "12"}}),
               Linha(240, {{1, "1330001300004U 03"}}), kTrailerRetornoCresol133});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.NumeroDocumento, "DOC16          ");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.10);
  EXPECT_EQ(t.ValorRecebido, Currency(151.60));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  // blank and "00" pairs are no reasons; the letter code has the bank's text, the number none
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "A1\r\n12\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(),
            "A1-Rejeição da alteração do número controle do participante\r\n\r\n");
  EXPECT_EQ(u.ValorRecebido, Currency());
}

TEST_F(Cresol, Return240Refusals) {
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList outro;
  outro.Add(ComCampos(kHeaderRetornoCresol133, {{1, "099"}}));
  outro.Add(kTrailerRetornoCresol133);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(outro); }),
            "ret.txtnãoé um arquivo de retorno do Cresol");
  const std::vector<std::string> outra_empresa = {ComCampos(kHeaderRetornoCresol133, {{19, "11444777000161"}}), kLoteRetornoCresol133,
                                                  kSegmentoTCresol133, kTrailerRetornoCresol133};
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, outra_empresa); }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
  // a file date that is no date refuses the file naming its line (it read as no date)
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoCresol133, {{144, "31022025"}}),
                                                  kLoteRetornoCresol133, kSegmentoTCresol133, kTrailerRetornoCresol133});
            }),
            "Linha 1 do arquivo de retorno: data \"31022025\" nas posições 144 a 151 não é uma data válida.");
  const std::string erro = ExceptionMessage([&] {
    teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoCresol133, kLoteRetornoCresol133, ComCampos(kSegmentoTCresol133, {{58, "X"}}),
                                        kTrailerRetornoCresol133});
  });
  EXPECT_NE(erro.find("Linha 3"), std::string::npos) << erro;
  EXPECT_NE(erro.find("posição 58"), std::string::npos) << erro;
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(Cresol, Return240TakesTheBeneficiaryAndTheNossoNumeroOf400) {
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoCresol133, {{19, "11444777000161"}}), kLoteRetornoCresol133, kSegmentoTCresol133,
                                      kSegmentoUCresol133, kTrailerRetornoCresol133});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.Nome, "EMPRESA X");
  EXPECT_EQ(c.Convenio, "4567890");
  EXPECT_EQ(c.Agencia(), "04321");
  EXPECT_EQ(c.AgenciaDigito, "7");
  EXPECT_EQ(c.Conta(), "0098765");
  EXPECT_EQ(c.ContaDigito, "3");
  EXPECT_EQ(foundation::AlfanumericoMaiusculo(c.CNPJCPF()), "11444777000161");
  // read while the component is set to CNAB 400, the nosso número comes from position 71 (into the
  // due date that follows it)
  boleto.LayoutRemessa = c400;
  rtl::TStringList linhas;
  for (const std::string& l : {kHeaderRetornoCresol133, kLoteRetornoCresol133, ComCampos(kSegmentoTCresol133, {{71, "000"}}),
                               kSegmentoUCresol133, kTrailerRetornoCresol133})
    linhas.Add(l);
  boleto.Banco().LerRetorno240(linhas);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->NossoNumero(), "00005032025");
}

}  // namespace
}  // namespace orvo::boleto
