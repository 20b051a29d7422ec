// boleto/bancos/banco_vortx_test.cpp — Vortx (bank 310): the nosso-número digit against an
// independent checker, the barcode by the interbank checker (its general digit the interbank one,
// also where Vortx's own rule would differ), the file names of a day, the four checks of a title,
// the CNAB 400 remittance laid out by hand, the CNAB 400 return with its reasons, CNAB 240 refused.
#include "boleto/bancos/banco_vortx.h"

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
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 9 down to 2 from the rightmost digit: the remainder, "0" for 0 and 10.
std::string DigitoVortx(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) soma += (numero[numero.size() - 1 - i] - '0') * (9 - static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 10 ? "0" : std::to_string(r);
}

// The interbank remainder of the 43 digits of a barcode without its general digit.
int RestoFebraban(const std::string& barras) {
  const std::string sem = barras.substr(0, 4) + barras.substr(5);
  int soma = 0, peso = 2;
  for (auto it = sem.rbegin(); it != sem.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  return soma % 11;
}

class Vortx : public ::testing::Test {
 protected:
  Vortx() { Preparar(boleto); }
  // Agency 0001-0, account 000012345-6, beneficiary code 1234567, transmission code 987654321.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoVortx, "0001", "0", "12345", "6");
    c.CodigoCedente = "1234567";
    c.CodigoTransmissao = "987654321";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "7") {
    TOrvoTitulo& t = teste::TituloPaulista(b, "110", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
    t.NumeroDocumento = "123";
    t.CodigoMoraJuros = cjValorDia;
    return t;
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "7") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoVortx& Banco() { return static_cast<TOrvoBancoVortx&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Vortx, DigitBarcodeAndPrintedFields) {
  EXPECT_EQ(Banco().Numero(), 310);
  EXPECT_EQ(Banco().GetLocalPagamento(), "Pagar preferencialmente nas agencias do VORTX");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("7")), "8");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("6")), "0");   // remainder 10
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("14")), "0");  // remainder 0
  int resto0 = 0, resto1 = 0;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n * 104729));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoVortx(t.NossoNumero())) << n;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(19), "0001" "0000123456" + t.NossoNumero());
    resto0 += RestoFebraban(barras) == 0;
    resto1 += RestoFebraban(barras) == 1;
    if (RestoFebraban(barras) <= 1) {
      EXPECT_EQ(barras[4], '1') << barras;
    }
  }
  // the titles where Vortx's own rule would write "0" were met, and carry the interbank "1"
  EXPECT_GT(resto0, 0);
  EXPECT_GT(resto1, 0);
  TOrvoTitulo& t = Titulo("3000000000");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "0001" "0000123456" "03000000000");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoVortx("03000000000"));
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("7")), "00000000007-8");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "0001/123456-7");
}

struct RelogioVortx {
  explicit RelogioVortx(TDateTime agora) : anterior(rtl::SetLocalClock([agora] { return agora; })) {}
  ~RelogioVortx() { rtl::SetLocalClock(anterior); }
  rtl::TLocalClock anterior;
};

TEST_F(Vortx, FileNamesOfTheDay) {
  RelogioVortx relogio(rtl::EncodeDate(2025, 3, 5) + 0.5);
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(1)).filename(), "CVX050325000012345" "01.REM");
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(2)).filename(), "CVX050325000012345" "02.REM");
  boleto.Homologacao = true;
  boleto.PrefixArqRemessa = "ABC";
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(3)).filename(), "ABC050325000012345" "01.TST");
  for (int n = 2; n <= 99; ++n)
    orvo::testing::WriteFileBytes(
        pasta.path() / ("ABC050325000012345" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".TST"), "x");
  EXPECT_NE(ExceptionMessage([&] { boleto.GerarRemessa(4); }).find("Não há nome livre"), std::string::npos);
}

TEST_F(Vortx, TheFourChecksOfATitle) {
  const struct {
    void (*mudar)(TOrvoTitulo&);
    const char* mensagem;
  } casos[] = {
      {[](TOrvoTitulo& t) { t.NumeroDocumento = "DOC1"; },
       "Para o banco Vórtx o campo Número documento pode conter apenas números"},
      {[](TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; },
       "Para o banco Vórtx os tipos aceitos para a propriedade \"CodigoMoraJuros\" são: [cjValorDia]."},
      {[](TOrvoTitulo& t) { t.ValorDesconto = 1; },
       "Para o banco Vórtx informe a propriedade \"DataDesconto\" quando o \"ValorDesconto\" for maior que zero."},
      {[](TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; },
       "Para o banco Vórtx os tipos aceitos para a propriedade \"Sacado.Pessoa\" são: [pFisica, pJuridica]."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(t);
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem);
    rtl::TStringList linhas;
    linhas.Add("header");
    EXPECT_EQ(ExceptionMessage([&] { b.Banco().GerarRegistroTransacao400(t, linhas); }), c.mensagem);
    EXPECT_EQ(linhas.Count(), 1);
  }
  // only letters are refused in the document number
  TOrvoTitulo& t = Titulo();
  t.NumeroDocumento = "12-3/4";
  EXPECT_EQ(Pos(teste::GerarEmArquivo(boleto, 1, 400)[1], 111, 10), "000012-3/4");
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB240 não permitido para o layout deste banco.");
}

TEST_F(Vortx, Cnab400FileByteForByte) {
  Titulo("7").Mensagem().Add("Não receber após 30 dias");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000987654321" "EMPRESA X"}, {77, "310VORTX"},
                      {95, "100125"}, {111, "0000007"}, {395, "000001"}}),
          Linha(400, {{1, "100" "11222333000181" "0000110" "00001" "0" "0012345" "S7"},
                      {63, "310" "0" "0000" "00000000007" "8"}, {93, "2"},
                      {109, "01" "0000000123" "050325" "0000000015050" "000" "00000" "01" "A" "100125" "00" "00"
                            "0000000000000" "000000" "0000000000000" "0000000000000" "0000000000000" "02"
                            "11444777000161" "CLIENTE LTDA"},
                      {275, "RUA A 10"}, {315, "NAO RECEBER " "01310100" "SAO PAULO SP"}, {395, "000002"}}),
          Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Vortx, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"banco emite, sem nosso número", [](TOrvoTitulo& t) {
         t.OrvoBoleto().Cedente().ResponEmissao = tbBancoEmite;
         t.SetNossoNumero("0");
       }, 71, "00000000000" "0"},
      {"banco emite, com nosso número", [](TOrvoTitulo& t) { t.OrvoBoleto().Cedente().ResponEmissao = tbBancoEmite; },
       71, "00000000007" "8"},
      {"multa", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 66, "2" "0200"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, "12"},
      {"espécie de uma letra", [](TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, " X"},
      {"juros, instruções e desconto", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.5;
         t.Instrucao1 = "6";
         t.Instrucao2 = "10";
         t.ValorDesconto = 2;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 157, "06" "10" "0000000000050" "010325" "0000000000200"},
      {"pessoa física", [](TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 219, "01"},
      {"cidade longa", [](TOrvoTitulo& t) { t.Sacado().Cidade = "São José dos Campos"; }, 335, "SAO JOSE DSP "},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoVortx =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "310"}, {95, "150325"}, {109, "00042"},
                {395, "000001"}});
const std::string kDetalheRetornoVortx =
    Linha(400, {{1, "1"}, {22, "110" " " "0002" " " "0054321"}, {38, "S7"}, {71, "00000000007"},
                {109, "02" "140325" "0000000123"}, {147, "050325" "0000000015050"}, {174, "DS"},
                {241, "0000000000100" "0000000015160" "0000000000110"}, {296, "150325"},
                {319, "0000000000"}, {395, "000002"}});
const std::string kTrailerRetornoVortx = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Vortx, Return400) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoVortx, ComCampos(kDetalheRetornoVortx, {{319, "12"}}),
               ComCampos(kDetalheRetornoVortx, {{109, "03"}, {319, "00" "12" "00" "00" "00"}, {174, "  "}}),
               ComCampos(kDetalheRetornoVortx, {{109, "24"}, {319, "AB" "07" "  "}}), kTrailerRetornoVortx});
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000007");
  EXPECT_EQ(t.NumeroDocumento, "0000000123");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);  // reasons only with 3, 24, 27 and 32
  EXPECT_EQ(t.EspecieDoc, "DS");
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDesconto, Currency(1.00));
  EXPECT_EQ(t.ValorRecebido, Currency(151.60));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.10);
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 15));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "12\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(),
            "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)\r\n");
  EXPECT_EQ(u.EspecieDoc, "DM");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toTipoOcorrenciaNenhum);
  EXPECT_EQ(v.MotivoRejeicaoComando().Text(), "AB\r\n07\r\n");
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(), "\r\n07 - Outros Motivos\r\n");
  EXPECT_EQ(boleto.Cedente().Agencia(), "0001");

  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoVortx, kDetalheRetornoVortx, kTrailerRetornoVortx});
  EXPECT_EQ(boleto.Cedente().Agencia(), "0002");
  EXPECT_EQ(boleto.Cedente().Conta(), "000054321");
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "0054321");
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->Carteira(), "110");

  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList outro;
  outro.Add(ComCampos(kHeaderRetornoVortx, {{77, "077"}}));
  outro.Add(kTrailerRetornoVortx);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(outro); }), "ret.txtnão é um arquivo de retorno do VORTX");
  rtl::TStringList c240;
  c240.Add(Linha(240, {{1, "310"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(c240); }),
            "CNAB240 não permitido para o layout deste banco.");
}

TEST_F(Vortx, TablesAreInters) {
  teste::VerificarOcorrencias(boleto, {{c400, 7, toRetornoBaixaSimples, "07", "07-Baixa Simples"},
                                       {c400, 9, toTipoOcorrenciaNenhum, "02", "02-Entrada Confirmada"}});
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoCobrancaContratual, 42),
            "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE");
}

}  // namespace
}  // namespace orvo::boleto
