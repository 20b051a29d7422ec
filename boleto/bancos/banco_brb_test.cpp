// boleto/bancos/banco_brb_test.cpp — BRB: the ASBACE key against the independent checker, the
// barcode and typed line judged by the interbank checker, the printed fields, the "DCB" remittance
// byte for byte with records laid out by hand, the refused CNAB 240, and the return read from
// hand-made files.
#include "boleto/bancos/banco_brb.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/asbace_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ChaveAsbace;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

constexpr const char* kSemModalidade = "Campo Modalidade não informado, impossivel continuar.";

class BRB : public ::testing::Test {
 protected:
  BRB() { Preparar(boleto); }
  // Agency 110, account 123456-1, modality 2.
  static void Preparar(TOrvoBoleto& b) {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobBRB);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("110");
    c.AgenciaDigito = "0";
    c.SetConta("123456");
    c.ContaDigito = "1";
    c.Modalidade = "2";
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "123") {
    TOrvoTitulo& t = *b.CriarTituloNaLista();
    t.DataDocumento = rtl::EncodeDate(2025, 2, 1);
    t.SetNossoNumero(nosso_numero);
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.50);
    t.NumeroDocumento = "DOC1";
    t.SeuNumero = "SEU1";
    t.EspecieDoc = "dm";
    TOrvoSacado& s = t.Sacado();
    s.Pessoa = pJuridica;
    s.CNPJCPF = "11.444.777/0001-61";
    s.NomeSacado = "Cliente Ltda";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Cidade = "Brasília";
    s.UF = "DF";
    s.CEP = "70000-100";
    return t;
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "123") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoBRB& Banco() { return dynamic_cast<TOrvoBancoBRB&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

// "000", agency, account, digit, modality 2, the nosso número in six digits and "070".
std::string BaseDaChave(const std::string& nosso_numero6) { return "000" "110" "123456" "1" "2" + nosso_numero6 + "070"; }

TEST_F(BRB, KeyAgainstTheIndependentChecker) {
  for (const char* numero : {"000123", "000001", "999999", "045678"}) {
    TOrvoTitulo& t = Titulo(numero);
    const std::string chave = ChaveAsbace(BaseDaChave(numero));
    EXPECT_EQ(Banco().MontarChaveASBACE(t), chave) << numero;
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t), chave.substr(13, 12)) << numero;
  }
  EXPECT_EQ(Banco().MontarChaveASBACE(Titulo("123")).substr(14, 6), "000123");
  EXPECT_EQ(Banco().CalculaDigitosChaveASBACE(BaseDaChave("000123") + "99"),
            ChaveAsbace(BaseDaChave("000123")).substr(23));
}

TEST_F(BRB, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0709");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  EXPECT_EQ(barras.substr(19), ChaveAsbace(BaseDaChave("000123")));
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(BRB, KeyRefusals) {
  // Cut to six digits, 12345678 would be the key of title 123456; an empty modality has no key.
  TOrvoTitulo& t = Titulo("12345678");
  const std::string longo = ExceptionMessage([&] { Banco().MontarChaveASBACE(t); });
  EXPECT_NE(longo.find("BRB: NossoNumero"), std::string::npos) << longo;
  boleto.Cedente().Modalidade = " ";
  TOrvoTitulo& u = Titulo();
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(u); }), kSemModalidade);
  EXPECT_EQ(ExceptionMessage([&] { Banco().MontarCampoNossoNumero(u); }), kSemModalidade);
  rtl::TStringList remessa;
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().GerarRegistroTransacao400(u, remessa); }), kSemModalidade);
}

TEST_F(BRB, PrintedBeneficiaryGroupsThousandsWithAPointUnderAnyLocale) {
  TOrvoTitulo& t = Titulo();
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  for (const char* local : {"de_DE.UTF-8", "pt_BR.UTF-8", "C"}) {
    // where the machine lacks the locale, setlocale leaves the one before
    std::setlocale(LC_ALL, local);
    EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "000-110.123.456-1") << local;
  }
  std::setlocale(LC_ALL, antes.c_str());
  boleto.Cedente().SetConta("4567");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "000-110.004.567-1");
}

// The detail of the fixture's title, laid out by hand.
std::string DetalheEsperado() {
  return Linha(400, {{1, "01" "110" "123456" "1" "11444777000161"}, {27, "CLIENTE LTDA"}, {62, "RUA A, 10"},
                     {97, "BRAS\xCDLIA"}, {112, "DF" "70000100" "2" "SEU1"},
                     {136, "2" "01022025" "21" "0002070" "0050"},
                     {188, "05032025" "00000000015050" + ChaveAsbace(BaseDaChave("000123")).substr(13, 12) + "00" +
                               std::string(28, '0') + "00" "00000000" + std::string(14, '0') + "00000000" "00000"},
                     {289, "EMPRESA X"}});
}

TEST_F(BRB, RemittanceByteForByte) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(boleto.GerarRemessa(7)));
  ASSERT_EQ(l.size(), 3u);
  // the header: layout 075, agency, account and digit, the day and time, titles plus one
  EXPECT_EQ(l[0], "DCB001" "075" "110" "123456" "1" "20250110" "000000" "000002");
  EXPECT_EQ(l[1], DetalheEsperado());
  EXPECT_EQ(l[2], Linha(400, {{1, "9"}, {395, "000003"}}));
}

TEST_F(BRB, DetailInstructionsAndCodes) {
  // Each case changes one title (or the beneficiary); the positions it names are read from its
  // detail record, which keeps its 400 characters.
  const struct {
    const char* caso;
    void (*mudar)(TOrvoCedente&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"limite no vencimento", [](TOrvoCedente&, TOrvoTitulo& t) { t.DataLimitePagto = t.Vencimento(); }, 276,
       "1300" "0000"},
      {"juros e limite 10 dias depois",
       [](TOrvoCedente&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.05;
         t.DataLimitePagto = rtl::EncodeDate(2025, 3, 15);
       },
       276, "0100" "9410"},
      {"juros, multa e limite: sem lugar para o limite",
       [](TOrvoCedente&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.05;
         t.PercentualMulta = 2;
         t.DataLimitePagto = rtl::EncodeDate(2025, 3, 15);
       },
       276, "0100" "0300" "00200"},
      {"protesto em 3 dias úteis",
       [](TOrvoCedente&, TOrvoTitulo& t) {
         t.SetTipoDiasProtesto(diUteis);
         t.SetDiasDeProtesto(3);
       },
       276, "0903" "0000"},
      {"juros e protesto corrido",
       [](TOrvoCedente&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.05;
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
       },
       222, "50" "00000000000005"},
      {"juros e protesto corrido: instruções",
       [](TOrvoCedente&, TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.05;
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
       },
       276, "0910" "0100"},
      {"desconto",
       [](TOrvoCedente&, TOrvoTitulo& t) {
         t.ValorDesconto = 1.25;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       },
       252, "53" "01032025" "00000000000125"},
      {"abatimento", [](TOrvoCedente&, TOrvoTitulo& t) { t.ValorAbatimento = 2; }, 238, "00000000000200"},
      {"convênio de seis", [](TOrvoCedente& c, TOrvoTitulo&) { c.Convenio = "123456"; }, 154, "1234"},
      {"convênio de dois", [](TOrvoCedente& c, TOrvoTitulo&) { c.Convenio = "12"; }, 154, "0012"},
      {"modalidade 3", [](TOrvoCedente& c, TOrvoTitulo&) { c.Modalidade = "3"; }, 210, "000000000000"},
      {"modalidade 3 no registro", [](TOrvoCedente& c, TOrvoTitulo&) { c.Modalidade = "3"; }, 136, "3"},
      {"NP", [](TOrvoCedente&, TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 145, "22"},
      {"RC", [](TOrvoCedente&, TOrvoTitulo& t) { t.EspecieDoc = "rc"; }, 145, "25"},
      {"DP", [](TOrvoCedente&, TOrvoTitulo& t) { t.EspecieDoc = "DP"; }, 145, "31"},
      {"outra espécie", [](TOrvoCedente&, TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 145, "39"},
      {"pessoa física", [](TOrvoCedente&, TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 122, "1"},
      {"outra pessoa", [](TOrvoCedente&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 122, "9"},
      {"complemento", [](TOrvoCedente&, TOrvoTitulo& t) { t.Sacado().Complemento = "ap 2"; }, 62, "RUA A, 10 AP 2 "},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(b.Cedente(), t);
    rtl::TStringList remessa;
    b.Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    // one byte a character, as the file holds it
    const std::string linha = rtl::Utf8ToCp1252(remessa[0]);
    EXPECT_EQ(linha.size(), 400u) << c.caso;
    EXPECT_EQ(Pos(linha, c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(BRB, InstructionsAreWrittenOnTheTitle) {
  TOrvoTitulo& t = Titulo();
  t.Instrucao1 = "77";
  t.PercentualMulta = 2;
  rtl::TStringList remessa;
  boleto.Banco().GerarRegistroTransacao400(t, remessa);
  EXPECT_EQ(t.Instrucao1, "00");
  EXPECT_EQ(t.Instrucao2, "03");
  // a second file of the same title writes the same record
  boleto.Banco().GerarRegistroTransacao400(t, remessa);
  EXPECT_EQ(remessa[0], remessa[1]);
}

TEST_F(BRB, DayCountsWiderThanTheirFieldAreRefusedAndNoFileIsWritten) {
  TOrvoTitulo& t = Titulo();
  t.SetDataProtesto(rtl::EncodeDate(2025, 7, 1));
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string mensagem = ExceptionMessage([&] { boleto.GerarRemessa(1); });
  EXPECT_NE(mensagem.find("BRB: DiasDeProtesto do título \"DOC1\" (118) não cabe em 2 posições"), std::string::npos)
      << mensagem;
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

TEST_F(BRB, Cnab240IsRefusedAndNoFileIsWritten) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeaderRetornoBRB = Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "070BRB"}, {95, "15032025"}});
const std::string kDetalheRetornoBRB =
    Linha(400, {{1, "1"}, {71, "000000000123"}, {93, "SEU1"}, {109, "06" "14032025"}, {129, "DOC1"},
                {149, "05032025" "0000000015050"}, {180, "0000000000150"},
                {206, "0000000000004" "0000000000001" "0000000000002" "0000000000003" "0000000015000"},
                {284, "0000000000005"}, {300, "17032025"}});
const std::string kTrailerRetornoBRB = Linha(400, {{1, "9"}});

TEST_F(BRB, ReturnReadsTheTitlesOfTheFile) {
  boleto.ListadeBoletos().Clear();
  Titulo();  // what an earlier reading left
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoBRB, kDetalheRetornoBRB,
               ComCampos(kDetalheRetornoBRB, {{71, "000000000124"}, {109, "00"}, {149, "00000000"}, {300, "00000000"}}),
               Linha(400, {{1, "2"}}), kTrailerRetornoBRB});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU1");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC1");
  EXPECT_EQ(t.NossoNumero(), "000000000123");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataBaixa, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoBaixadoPorDevolucao);
  EXPECT_EQ(u.Vencimento(), 0.0);
  EXPECT_EQ(u.DataBaixa, 0.0);
}

TEST_F(BRB, ReturnOfTwoLinesHasNoTitle) {
  Titulo();
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoBRB, kTrailerRetornoBRB});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(BRB, ReturnRefusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"ocorrência que não é número", {kHeaderRetornoBRB, ComCampos(kDetalheRetornoBRB, {{109, "0X"}}), kTrailerRetornoBRB},
       "Linha 2 do arquivo de retorno: ocorrência \"0X\" nas posições 109 a 110 não é um número."},
      {"valor que não é número", {kHeaderRetornoBRB, ComCampos(kDetalheRetornoBRB, {{157, "00000001505O0"}}), kTrailerRetornoBRB},
       "Linha 2 do arquivo de retorno: valor"},
      {"linha curta", {kHeaderRetornoBRB, kDetalheRetornoBRB.substr(0, 399), kTrailerRetornoBRB},
       "Linha 2 do arquivo de retorno com 399 caracteres, esperados 400."},
      {"sem trailer", {kHeaderRetornoBRB, kDetalheRetornoBRB}, "Linha 2 do arquivo de retorno não é o trailer"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    Titulo(b);
    const std::string mensagem = ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); });
    EXPECT_EQ(mensagem.rfind(c.mensagem, 0), 0u) << c.caso << ": " << mensagem;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  // a file without "RETORNO" at 3 to 9, given to the layout itself, changes nothing
  boleto.NomeArqRetorno = "ret.txt";
  Titulo();
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoBRB, {{3, "REMESSA"}}));
  linhas.Add(kTrailerRetornoBRB);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "ret.txtnão é um arquivo de retorno do BRB");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(BRB, OccurrenceCodes) {
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
  } casos[] = {{0, toRetornoBaixadoPorDevolucao}, {2, toRetornoRegistroConfirmado}, {5, toRetornoLiquidadoSemRegistro},
               {6, toRetornoLiquidado},           {9, toRetornoLiquidado},          {3, toRetornoOutrasOcorrencias}};
  for (const auto& c : casos) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
}

}  // namespace
}  // namespace orvo::boleto
