// boleto/bancos/banco_moneyplus_test.cpp — BMP Money Plus: the nosso-número digit against the
// independent modulo-11 checker, the barcode judged by the interbank checker, the species and
// remittance codes of each layout and version, the CNAB 400 remittance laid out by hand and its
// version-dependent records, the CNAB 240 segments, the file name, and both generic returns read
// with this bank's positions and tables.
#include "boleto/bancos/banco_moneyplus.h"

#include <gtest/gtest.h>

#include <filesystem>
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
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using teste::ComCampos;
using teste::Linha;
using teste::Pos;

class MoneyPlus : public ::testing::Test {
 protected:
  MoneyPlus() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, company code 4567890.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobMoneyPlus, "1234", "5", "56789", "0").CodigoCedente = "4567890";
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

// The detail of the title of Titulo() as CNAB 400 version 84 writes it, before any change.
std::string Detalhe84(const std::string& dv) {
  return Linha(400, {{1, "1" + std::string(20, '0') + "009" "01234" "0056789" "0" "S16"},
                     {63, "000" "0" "0000" "00000000016" + dv + "0000000000" "2N"}, {106, "2"},
                     {109, "01" "DOC16"}, {121, "050325" "0000000015050" "00000000" "02" "N" "010225" "0000"},
                     {161, std::string(13, '0') + "000000" + std::string(39, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {327, "01310100" "1" "00000000000000"}, {395, "000002"}});
}

TEST_F(MoneyPlus, NossoNumeroDigitAndPrintedFields) {
  bool p = false, zero = false;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11P("09" + t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    p = p || esperado == "P";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(p && zero) << "the remainders 1 and 0 are both met";
  TOrvoTitulo& t = Titulo("16");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/00000000016-" + teste::DigitoMod11P("0900000000016"));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234 / 56789-0");
  boleto.Cedente().SetAgencia("0001");
  boleto.Cedente().SetConta("0012345");
  boleto.Cedente().ContaDigito = "6";
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "0001 / 12345-6");
}

TEST_F(MoneyPlus, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("16");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "2749");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000000016" "0056789" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(MoneyPlus, SpeciesOfEachLayoutAndVersion) {
  TOrvoTitulo& t = Titulo();
  const struct {
    TOrvoLayoutRemessa layout;
    int versao;
    const char* especie;
    const char* codigo;
  } casos[] = {
      {c400, 84, "dm", "02"},   {c400, 2, "dm", "01"},   {c240, 84, "dm", "02"},  {c400, 84, "XYZ", ""},
      {c400, 2, "XYZ", "XYZ"},  {c240, 84, "XYZ", "99"}, {c400, 84, "NF", ""},    {c240, 84, "NF", "23"},
      {c400, 84, "PF", "23"},   {c400, 84, "BP", "32"},  {c400, 2, "BDP", "32"},  {c400, 2, "CS", "04"},
      {c400, 84, "CS", ""},     {c400, 2, "NP", "02"},   {c400, 3, "NP", "12"},   {c240, 84, "OU", "99"},
      {c400, 84, "ou", "99"},   {c400, 2, "CH", "CH"},
  };
  for (const auto& c : casos) {
    boleto.LayoutRemessa = c.layout;
    boleto.Banco().SetLayoutVersaoArquivo(c.versao);
    t.EspecieDoc = c.especie;
    EXPECT_EQ(Banco().DefineEspecieDoc(t), c.codigo) << c.especie << " " << c.versao;
  }
}

TEST_F(MoneyPlus, RemittanceCodesOfBothLayouts) {
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaBaixar, "02", "02"},
                                          {toRemessaCancelarInstrucaoProtesto, "11", "19"},
                                          {toRemessaCancelarInstrucaoProtestoBaixa, "10", "18"},
                                          {toRemessaConcederDesconto, "07", "01"},
                                          {toRemessaAlterarValorTitulo, "01", "20"},
                                          {toRemessaProtestoFinsFalimentares, "01", "03"},
                                          {toRemessaDispensarMulta, "15", "01"},
                                          {toRemessaBaixaTituloNegativadoSemProtesto, "46", "01"},
                                          {toRemessaAlterarNomeEnderecoSacado, "31", "01"},
                                          {toRemessaOutrasOcorrencias, "01", "31"}});
}

TEST_F(MoneyPlus, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2;
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("Juros de 1% ao mes");
  const std::string dv = teste::DigitoMod11P("0900000000016");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "274MONEYPLUS"},
                      {95, "100125"}, {108, " MX0000007"}, {395, "000001"}}),
          ComCampos(Detalhe84(dv), {{66, "2" "0200"}}),
          Linha(400, {{1, "2" "JUROS DE 1% AO MES"},
                      {322, "000000" + std::string(13, '0') + "000000" + std::string(13, '0')},
                      {367, "009" "01234" "0056789" "0" "00000000016" + dv + "000003"}}),
          Linha(400, {{1, "9"}, {395, "000004"}})});
}

TEST_F(MoneyPlus, Cnab400DetailCases) {
  const struct {
    const char* caso;
    int versao;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"multa fixa de 2,00 em 100,00", 84, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetValorDocumento(100);
         t.PercentualMulta = 2;
         t.MultaValorFixo = true;
       }, 66, "20200"},
      {"multa fixa num título sem valor", 84, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetValorDocumento(0);
         t.PercentualMulta = 2;
         t.MultaValorFixo = true;
       }, 66, "20000"},
      {"espécie desconhecida", 84, [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 148, "  N"},
      {"espécie desconhecida na versão 2", 2, [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 148, "XYN"},
      {"versão 2: o número do banco", 2, [](TOrvoBoleto&, TOrvoTitulo&) {}, 63, "274"},
      {"versão 2: sem distribuição", 2, [](TOrvoBoleto&, TOrvoTitulo&) {}, 93, "  " + std::string(10, ' ') +
                                                                                  "  01"},
      {"versão 2: sem instruções", 2, [](TOrvoBoleto&, TOrvoTitulo&) {}, 157, "    "},
      {"versão 2: a primeira linha da mensagem", 2, [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("linha um"); },
       335, "LINHA UM" + std::string(52, ' ')},
      {"avalista", 84, [](TOrvoBoleto&, TOrvoTitulo& t) {
         TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
         a.Pessoa = pJuridica;
         a.CNPJCPF = "11.222.333/0001-81";
         a.NomeAvalista = "Garante Ltda";
       }, 335, "2" "11222333000181" "GARANTE LTDA"},
      {"protesto em 20 dias", 84, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25)); },
       157, "0620"},
      {"cancelar protesto", 84, [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtesto;
       }, 109, "19"},
      {"o banco numera", 84, [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().ResponEmissao = tbBancoEmite;
         t.SetNossoNumero("");
       }, 71, "000000000000"},
      // a title without its number is written as zeros: the record keeps its 400 places
      {"título sem nosso número", 84, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetNossoNumero(""); }, 71, "000000000000"},
      {"mensagem do pagador", 84, [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Mensagem = "ap 12"; }, 315,
       "AP 12       01310100"},
      {"desconto antecipado", 84, [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorDescontoAntDia = Currency(0.5); }, 83,
       "0000000050"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.Banco().SetLayoutVersaoArquivo(c.versao);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

TEST_F(MoneyPlus, Cnab400RecordsAfterTheDetail) {
  const std::string dv = teste::DigitoMod11P("0900000000016");
  // three message lines: an instruction record with lines 2 and 3; one line: none
  {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    for (const char* m : {"um", "dois", "tres"}) t.Mensagem().Add(m);
    Titulo(b, "17").Mensagem().Add("so uma");
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(Pos(l[2], 1, 321), "2" + Linha(80, {{1, "DOIS"}}) + Linha(80, {{1, "TRES"}}) + std::string(160, ' '));
    EXPECT_EQ(Pos(l[2], 395, 6), "000003");
    EXPECT_EQ(Pos(l[3], 1, 1) + Pos(l[3], 395, 6), "1000004");
  }
  // version 3, protest after the due date: the message record with the payer's place after it
  {
    TOrvoBoleto b;
    Preparar(b);
    b.Banco().SetLayoutVersaoArquivo(3);
    TOrvoTitulo& t = Titulo(b);
    t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
    t.Mensagem().Add("um");
    t.Mensagem().Add("dois");
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(Pos(l[2], 395, 6), "000003");
    EXPECT_EQ(l[3], Linha(400, {{1, "2" "UM"}, {82, "DOIS"}, {322, "10"}, {328, "CENTRO"}, {348, "SP" "SAO PAULO"},
                                {395, "000004"}}));
  }
  // version 2 with a guarantor: the guarantor record 7
  {
    TOrvoBoleto b;
    Preparar(b);
    b.Banco().SetLayoutVersaoArquivo(2);
    TOrvoSacadoAvalista& a = Titulo(b).Sacado().SacadoAvalista();
    a.NomeAvalista = "Garante";
    a.Logradouro = "Rua C 5";
    a.CEP = "01310-200";
    a.Cidade = "Santos";
    a.UF = "SP";
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2], Linha(400, {{1, "7" "RUA C 5"}, {47, "01310200" "SANTOS"}, {75, "SP"},
                                {367, "009" "01234" "0056789" "0" "00000000016" + dv + "000003"}}));
  }
  // an NF-e: its key after position 400
  {
    TOrvoBoleto b;
    Preparar(b);
    const std::string chave = "35250111222333000181550010000001231000001234";
    Titulo(b).CriarNFeNaLista()->ChaveNFe = chave;
    orvo::testing::TempDir pasta;
    b.DirArqRemessa = pasta.path().string();
    const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(b.GerarRemessa(1)));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].size(), 444u);
    EXPECT_EQ(l[1].substr(0, 400), Detalhe84(dv));
    EXPECT_EQ(l[1].substr(400), chave);
  }
}

TEST_F(MoneyPlus, Cnab400RefusalsLeaveNoFile) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"dígito da conta de dois caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito = "12"; },
       "MONEYPLUS: ContaDigito do título \"DOC16\" (12) não cabe em 1 posição"},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "MONEYPLUS: CEP (013101000) não cabe em 8 posições do título \"DOC16\""},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
}

TEST_F(MoneyPlus, Cnab240SegmentsByHand) {
  boleto.LayoutRemessa = c240;
  Titulo("16");
  TOrvoTitulo& t2 = Titulo("17");
  t2.SeuNumero.clear();
  t2.SetDiasDeProtesto(10);
  t2.DataBaixa = rtl::EncodeDate(2025, 4, 4);
  t2.PercentualMulta = 2;
  t2.Sacado().Pessoa = pFisica;
  t2.Sacado().CNPJCPF = "123.456.789-09";
  TOrvoSacadoAvalista& avalista = Titulo("18").Sacado().SacadoAvalista();
  avalista.Pessoa = pJuridica;
  avalista.CNPJCPF = "11.444.777/0001-61";
  avalista.NomeAvalista = "Garante Ltda";
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 240);
  ASSERT_EQ(l.size(), 2u + 9u + 2u);
  const std::string dv = teste::DigitoMod11P("0900000000016");
  EXPECT_EQ(l[2], Linha(240, {{1, "2740001300001P 01" "01234" "5" "000000056789" "0" " " "009" "00000" "00000000016" +
                                      dv + "1" "1" "1" "2" "2" "DOC16"},
                              {78, "05032025" "000000000015050" "00000" "0" "02" "N" "01022025" "3" "00000000" +
                                       std::string(15, '0') + "0" "00000000" + std::string(45, '0') + "S16"},
                              {221, "3" "00" "2" "000" "09" "0000000000"}}));
  // the segments keep the texts' letter case (only CNAB 400 records are upper-cased)
  EXPECT_EQ(l[3], Linha(240, {{1, "2740001300002Q 01" "2" "011444777000161" "Cliente Ltda"}, {74, "Rua A 10"},
                              {114, "Centro"}, {129, "01310100" "Sao Paulo"}, {152, "SP" "0" + std::string(15, '0')},
                              {210, "000"}}));
  EXPECT_EQ(l[4], Linha(240, {{1, "2740001300003R 01" + std::string(48, '0') + "0" "00000000" + std::string(15, '0')},
                              {200, std::string(16, '0')}, {217, std::string(12, '0')}, {231, "3"}}));
  // the second title: segments 4 to 6, its document number for its own number, protest and
  // write-off days, a fine from the day after the due date
  EXPECT_EQ(Pos(l[5], 9, 6), "00004P");
  EXPECT_EQ(Pos(l[5], 196, 25), Linha(25, {{1, "DOC17"}}));
  EXPECT_EQ(Pos(l[5], 221, 7), "1101030");
  EXPECT_EQ(Pos(l[6], 9, 6) + Pos(l[6], 18, 16), "00005Q1000012345678909");
  EXPECT_EQ(Pos(l[7], 9, 6) + Pos(l[7], 66, 24), "00006R2" "06032025" "000000000000200");
  EXPECT_EQ(Pos(l[10], 9, 6), "00009R");
  // the third title's guarantor in its segment Q (FEBRABAN's 154-209: kind, document, name)
  EXPECT_EQ(Pos(l[9], 154, 56), "2" "011444777000161" + Linha(40, {{1, "Garante Ltda"}}));
  // the lot trailer counts the header and trailer of the lot around its nine segments, then the
  // three titles of the simple collection and their total
  EXPECT_EQ(Pos(l[11], 1, 46), "27400015         000011" "000003" "00000000000045150");
  EXPECT_EQ(Pos(l[12], 1, 29), "27499999         000001000013");
}

TEST_F(MoneyPlus, HeadersCarryTheBanksVersionsAndTheFileNameASevenDigitCounter) {
  boleto.LayoutRemessa = c240;
  Titulo();
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 240);
  EXPECT_EQ(Pos(l[0], 164, 8), "08406250");
  EXPECT_EQ(Pos(l[1], 14, 3), "042");
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string nome = std::filesystem::path(boleto.Banco().CalcularNomeArquivoRemessa()).filename().string();
  EXPECT_EQ(nome, "cb" + rtl::FormatDateTime("ddmm", rtl::Now()) + "0000001.rem");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoMoneyPlus =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "274MONEYPLUS"},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoMoneyPlus =
    Linha(400, {{1, "102" "11222333000181"}, {21, "009" "1234" "0056789" "0" "S16"}, {71, "00000000016"},
                {109, "06" "140325" "DOC16"}, {147, "050325" "0000000015050"}, {254, "0000000015050"},
                {319, "00"}, {395, "000002"}});
const std::string kTrailerRetornoMoneyPlus = Linha(400, {{1, "9"}, {395, "000004"}});

TEST_F(MoneyPlus, Return400ReadsAgencyAndAccountAtTheBanksPlaces) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoMoneyPlus, kDetalheRetornoMoneyPlus,
                                      ComCampos(kDetalheRetornoMoneyPlus, {{109, "28"}, {319, "13"}}),
                                      kTrailerRetornoMoneyPlus});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.ValorRecebido, Currency(150.50));
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "00-Titulo pago com dinheiro\r\n");
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->DescricaoMotivoRejeicaoComando().Text(),
            "13-Tarifa titulo pago no Bradesco\r\n");
  // another account at 28 to 34 is another beneficiary's file
  TOrvoBoleto b;
  Preparar(b);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(b, {kHeaderRetornoMoneyPlus, ComCampos(kDetalheRetornoMoneyPlus, {{28, "0099999"}}),
                                             kTrailerRetornoMoneyPlus});
            }),
            "Agencia: 1234 \\ Conta: 0099999 do arquivo não correspondem aos dados do Cedente!");
}

TEST_F(MoneyPlus, Return400Refusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"outro banco", {ComCampos(kHeaderRetornoMoneyPlus, {{77, "237"}}), kTrailerRetornoMoneyPlus},
       "Arquivo de retorno de banco diferente do Cedente"},
      {"outro código da empresa",
       {ComCampos(kHeaderRetornoMoneyPlus, {{40, "1111111"}}), kDetalheRetornoMoneyPlus, kTrailerRetornoMoneyPlus},
       "Código da Empresa do arquivo inválido"},
      {"valor que não é número",
       {kHeaderRetornoMoneyPlus, ComCampos(kDetalheRetornoMoneyPlus, {{254, "00000000150X0"}}), kTrailerRetornoMoneyPlus},
       "Linha 2 do arquivo de retorno: valor \"00000000150X0\" nas posições 254 a 266 não é um número."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  // a header and a trailer only: the file's data, no title
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoMoneyPlus, kTrailerRetornoMoneyPlus});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
}

TEST_F(MoneyPlus, Return240ReadsTheCnab240Column) {
  const std::string header = Linha(240, {{1, "27400000"}, {18, "2" "11222333000181"}, {53, "01234" "5" "000000056789" "0"},
                                         {73, "EMPRESA X"}, {143, "2" "15032025"}, {158, "000009"}});
  const std::string t = Linha(240, {{1, "2740001300001T 46"}, {46, "00000000016"}, {58, "1" "DOC16"},
                                    {74, "05032025" "000000000015050"}, {214, "00"}});
  const std::string u = Linha(240, {{1, "2740001300002U 46"}, {78, "000000000015050"}, {138, "14032025"}});
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {header, Linha(240, {{1, "27400011"}}), t, u, Linha(240, {{1, "27499999"}})});
  EXPECT_EQ(boleto.Cedente().Agencia(), "1234");
  EXPECT_EQ(boleto.Cedente().Conta(), "0056789");
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& titulo = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(titulo.OcorrenciaOriginal().Tipo, toRetornoRecebimentoInstrucaoSustarProtesto);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(titulo.OcorrenciaOriginal().Tipo), "46");
  EXPECT_EQ(titulo.NossoNumero(), "00000000016");
  EXPECT_EQ(titulo.ValorRecebido, Currency(150.50));
  EXPECT_EQ(titulo.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
}

TEST_F(MoneyPlus, CodeTablesWithTheBanksOwnWording) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 15, toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
               {c240, 15, toRetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
               {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20",
                "20-Confirmação Recebimento Instrução Sustação de Protesto"}});
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Bradesco"},
               {c400, toRetornoRegistroRecusado, 45, "Nome cedente nao informado"},
               {c240, toRetornoRegistroConfirmado, 27, "27 - Outros Motivos"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(68), toRemessaAcertarRateioCredito);
}

}  // namespace
}  // namespace orvo::boleto
