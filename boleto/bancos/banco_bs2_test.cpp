// boleto/bancos/banco_bs2_test.cpp — BS2 (bank 218): the nosso-número digit against an independent
// modulo-11 checker in both versions, the barcode by the interbank checker, the file names of a
// day, the CNAB 400 remittance laid out by hand (version 1) and its version and carteira-41
// differences, the CNAB 400 return, and the occurrence codes that differ from Inter's.
#include "boleto/bancos/banco_bs2.h"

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

// Modulo 11, weights 2 to 9 from the right; remainders 0 and 1 give `baixo`, others 11 minus it.
std::string DigitoBS2(const std::string& numero, const std::string& baixo) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % 8));
  const int r = soma % 11;
  return r <= 1 ? baixo : std::to_string(11 - r);
}

class BS2 : public ::testing::Test {
 protected:
  BS2() { Preparar(boleto); }
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBS2, "1234", "0", "12345678", "9").CodigoCedente = "1234567";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "123", const std::string& carteira = "11") {
    return teste::TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "123", const std::string& carteira = "11") {
    return Titulo(boleto, nosso_numero, carteira);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(BS2, DigitBarcodeAndPrintedFields) {
  EXPECT_EQ(Banco().Numero(), 218);
  EXPECT_EQ(Banco().Nome(), "Banco Bs2");
  EXPECT_EQ(Banco().GetLocalPagamento(), "Pagável em qualquer banco, mesmo após vencimento");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("123")), "00000001236");
  for (int versao : {5, 6}) {
    boleto.Banco().SetLayoutVersaoArquivo(versao);
    const std::string baixo = versao < 6 ? "1" : "0";
    for (int n = 1; n <= 40; ++n) {
      TOrvoTitulo& t = Titulo(std::to_string(n * 7919));
      EXPECT_EQ(Banco().CalcularDigitoVerificador(t), DigitoBS2(t.NossoNumero(), baixo)) << n << " v" << versao;
      const std::string barras = boleto.Banco().MontarCodigoBarras(t);
      EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
      EXPECT_EQ(barras.substr(0, 4), "2189");
      EXPECT_EQ(barras.substr(19), "001" "0001234567" + t.NossoNumero().substr(1) + DigitoBS2(t.NossoNumero(), baixo) + "8");
    }
    // remainder 1 (6) and 0 (14)
    EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("6")), baixo);
    EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("14")), baixo);
  }
  // the first of 11 digits is not printed, but weighs in the digit
  boleto.Banco().SetLayoutVersaoArquivo(1);
  TOrvoTitulo& t = Titulo("90000000123");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "0000000123" + DigitoBS2("90000000123", "1"));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234/1234567");
}

// The clock of the remittance's file name, for the length of a test.
struct RelogioBS2 {
  explicit RelogioBS2(TDateTime agora) : anterior(rtl::SetLocalClock([agora] { return agora; })) {}
  ~RelogioBS2() { rtl::SetLocalClock(anterior); }
  rtl::TLocalClock anterior;
};

TEST_F(BS2, FileNamesOfTheDay) {
  RelogioBS2 relogio(rtl::EncodeDate(2025, 3, 5) + 0.5);
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(1)).filename(), "BS2_REM_05032025_00.rem");
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(2)).filename(), "BS2_REM_05032025_01.rem");
  for (int n = 2; n <= 99; ++n)
    orvo::testing::WriteFileBytes(pasta.path() / ("BS2_REM_05032025_" + std::string(n < 10 ? "0" : "") +
                                                  std::to_string(n) + ".rem"),
                                  "x");
  EXPECT_NE(ExceptionMessage([&] { boleto.GerarRemessa(3); }).find("Não há nome livre"), std::string::npos);
  EXPECT_EQ(orvo::testing::ReadFileBytes(pasta.path() / "BS2_REM_05032025_99.rem"), "x");
  boleto.NomeArqRemessa = "minha.rem";
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(4)).filename(), "minha.rem");
}

TEST_F(BS2, Cnab400FileByteForByte) {
  Titulo();
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "11222333000181"}, {47, "EMPRESA X"}, {77, "218BS2"},
                      {95, "10012025" "000000000" "00000000" "000"}, {287, "001"}, {390, "00007" "000001"}}),
          Linha(400, {{1, "1" "0000000000"}, {17, "0" "00000000000000"}, {35, "S123"},
                      {60, "00000001236" "0001234567"}, {91, "2" "000000000000" "0000" "11" "01" "DOC123"},
                      {122, "05032025" "0000000015050"}, {148, "0" "0" "N" "01022025"},
                      {161, "0" "000000000000" "00000000" "0000000000000" "00000000000" "00000000" "00000" "02"
                            "11444777000161" "CLIENTE LTDA"},
                      {275, "RUA A"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {350, "SP" "CLIENTE LTDA"},
                      {392, "000" "000002"}}),
          Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(BS2, Cnab400DetailCases) {
  const struct {
    const char* caso;
    int versao;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"versão 1: multa e data limite", 1, [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataLimitePagto = rtl::EncodeDate(2025, 4, 4);
         t.ValorAbatimento = 3;
       }, 195, "00000000200" "04042025" "00000"},
      {"versão 2: brancos e abatimento", 2, [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataLimitePagto = rtl::EncodeDate(2025, 4, 4);
         t.ValorAbatimento = 3;
       }, 195, "           " "0000000000300"},
      {"versão 2: cliente emite", 2, [](TOrvoTitulo&) {}, 148, "N"},
      {"versão 2: banco emite", 2, [](TOrvoTitulo& t) { t.OrvoBoleto().Cedente().ResponEmissao = tbBancoEmite; }, 148,
       "M"},
      {"multa em valor", 1, [](TOrvoTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
       }, 91, "1" "000000000500" "0000"},
      {"baixa", 1, [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 110, "09"},
      {"alterar vencimento", 1, [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarVencimento; }, 110,
       "01"},
      {"espécie dm", 1, [](TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 149, "0"},
      {"espécie DS", 1, [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 149, "6"},
      {"espécie NP", 1, [](TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 149, "9"},
      {"juros e desconto", 1, [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.75;
         t.ValorDesconto = 1.25;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 161, "0" "000000000075" "01032025" "0000000000125"},
      {"avalista pessoa física", 1, [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pFisica;
         t.Sacado().SacadoAvalista().CNPJCPF = "123.456.789-09";
       }, 17, "1" "00012345678909"},
      {"avalista de outro tipo, com documento", 1, [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pOutras;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
       }, 17, "2" "11222333000181"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.Banco().SetLayoutVersaoArquivo(c.versao);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // carteira 41: record 2 with the e-mail and the first NF-e key (zeros without one)
  TOrvoTitulo& t = Titulo("123", "41");
  t.Sacado().Email = "cliente@example.com";
  std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2], Linha(400, {{1, "2" "CLIENTE@EXAMPLE.COM"}, {351, std::string(44, '0') + "000003"}}));
  EXPECT_EQ(Pos(l[3], 395, 6), "000004");
  t.CriarNFeNaLista()->ChaveNFe = "35250111222333000181550010000001231000001234";
  l = teste::GerarEmArquivo(boleto, 1, 400);
  EXPECT_EQ(Pos(l[2], 351, 44), "35250111222333000181550010000001231000001234");
  // CNAB 240 is refused
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Não permitido para o layout deste banco.");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoBS2 =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "218"}, {95, "15032025"}, {395, "000001"}});
const std::string kDetalheRetornoBS2 =
    Linha(400, {{1, "1"}, {60, "00000000123"}, {81, "15032025"}, {108, "11" "02" "14032025"}, {120, "DOC123"},
                {146, "05032025" "0000000015050"}, {253, "0000000015160"}, {395, "000002"}});
const std::string kTrailerRetornoBS2 = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(BS2, Return400) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoBS2, kDetalheRetornoBS2,
                                      ComCampos(kDetalheRetornoBS2, {{110, "09"}, {175, "1"}}),
                                      ComCampos(kDetalheRetornoBS2, {{110, "10"}, {175, "5"}}), kTrailerRetornoBS2});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.SeuNumero, "DOC123");
  EXPECT_EQ(t.NumeroDocumento, "DOC123");
  EXPECT_EQ(t.NossoNumero(), "00000000123");
  EXPECT_EQ(t.Carteira(), "11");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.60));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 15));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoBaixaManualConfirmada);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(u.OcorrenciaOriginal().Tipo), "02-Entrada Confirmada");
  EXPECT_EQ(u.EspecieDoc, "DS");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toRetornoBaixaAutomatica);
  EXPECT_EQ(v.EspecieDoc, "OUT");

  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList outro;
  outro.Add(ComCampos(kHeaderRetornoBS2, {{77, "077"}}));
  outro.Add(kTrailerRetornoBS2);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(outro); }),
            "ret.txtnão é um arquivo de retorno do Banco Bs2");
  rtl::TStringList c240;
  c240.Add(Linha(240, {{1, "218"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(c240); }), "Não permitido para o layout deste banco.");
}

TEST_F(BS2, OccurrenceTables) {
  teste::VerificarOcorrencias(boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
                                       {c400, 3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
                                       {c400, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
                                       {c400, 99, toRetornoInstrucaoRejeitada, "16", ""},
                                       {c400, 7, toTipoOcorrenciaNenhum, "02", "02-Entrada Confirmada"}});
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoBaixaSimples), "09");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoBaixaSimples), "");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoLiquidadoParcialmente), "07");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente), "07-Baixa Simples");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(9), toRemessaProtestar);
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoAlegacaoDoSacado, 1313),
            "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA");
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoCobrancaContratual, 42),
            "CONFIRMA RECEBIMENTO DE INSTRUÇÃO \u2013 PENDENTE DE ANÁLISE");
}

}  // namespace
}  // namespace orvo::boleto
