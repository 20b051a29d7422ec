// boleto/bancos/banco_sulcredi_test.cpp — Sulcredi: the nosso-número digit against the interbank
// modulo-10 checker, the barcode, the CNAB 240 remittance laid out by hand with its counters, and
// the CNAB 240 return read from hand-made files.
#include "boleto/bancos/banco_sulcredi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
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

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

class Sulcredi : public ::testing::Test {
 protected:
  Sulcredi() { Preparar(boleto); }
  // Agency 1234-5, account 12345-6, convênio 765, CNAB 240.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBancoSulcredi, "1234", "5", "12345", "6").Convenio = "765";
    b.LayoutRemessa = c240;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "42", double valor = 150.50) {
    return teste::TituloSimplesDM(b, "1", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "42", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Sulcredi, NossoNumeroDigitAndBarcode) {
  EXPECT_NE(dynamic_cast<TOrvoBancoSulcredi*>(&Banco()), nullptr);
  EXPECT_EQ(boleto.Banco().Numero(), 322);
  EXPECT_EQ(boleto.Banco().Nome(), "SULCREDI");
  TOrvoTitulo& t = Titulo("42");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "0000765900000000042-1");
  EXPECT_EQ(Banco().DefineCampoLivreCodigoBarras(t), "0100000007659000000000421");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234/12345");
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& u = Titulo(std::to_string(n));
    const std::string base = "00007659" + u.NossoNumero();
    ASSERT_EQ(Banco().CalcularDigitoVerificador(u), std::string(1, teste::DigitoModulo10Febraban(base))) << n;
  }
  boleto.Cedente().Convenio = "1234";
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("5")), "0001234900000000005-4");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "3229");
  EXPECT_EQ(barras.substr(19), "01" "000" "0001234" "9" "00000000042" + std::string(1, teste::DigitoModulo10Febraban("0001234900000000042")));
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(Sulcredi, Cnab240FileByteForByte) {
  Titulo("42");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 7u);
  const std::string nn = "0000765900000000042" + std::string(1, teste::DigitoModulo10Febraban("0000765900000000042"));
  teste::EsperarLinhas(
      {l[0], l[1], l[2], l[3], l[4], l[5], l[6]},
      {ComCampos(Linha(240, {{1, "32200000"}, {18, "2" "11222333000181"}, {50, "765" "01234"},
                             {59, "000000012345" "6"}, {73, "Empresa x"}, {103, "SULCREDI"}, {143, "1" "10012025"},
                             {158, "000007" "103" "00000"}}),
                 {{152, Pos(l[0], 152, 6)}}),
       Linha(240, {{1, "32200011R01"}, {14, "060"}, {18, "2" "011222333000181"}, {51, "765" "01234"},
                   {60, "000000012345" "6"}, {74, "Empresa x"}, {184, "00000007" "10012025" "00000000"}}),
       Linha(240, {{1, "3220001300001P 01" "01234"}, {24, "000000012345" "6"}, {38, nn},
                   {58, "1" "2" "1" "22" "DOC42"}, {78, "05032025" "000000000015050" "00000" "0" "02" "N" "01022025"},
                   {118, "3" "00000000" "000000000000000" "0" "00000000" "000000000000000" "000000000000000"
                         "000000000000000" "S42"},
                   {221, "3" "00" " " "   " "09" "0000000000" "1"}}),
       Linha(240, {{1, "3220001300002Q 01" "2" "011444777000161" "Cliente Ltda"}, {74, "Rua A 10 "},
                   {114, "Centro"}, {129, "01310" "100" "Sao Paulo"}, {152, "SP" "1" "000000000000000"},
                   {210, "000"}}),
       Linha(240, {{1, "3220001300003R 01" "0" + std::string(47, '0')}, {66, "0" "00000000" "000000000000000"},
                   {200, std::string(16, '0')}, {217, std::string(12, '0')}, {231, "0"}}),
       Linha(240, {{1, "32200015"}, {18, "000005" "000001" "00000000000015050" + std::string(69, '0')}}),
       Linha(240, {{1, "32299999"}, {18, "000001" "000007" "000000"}})});
}

// The bank has no CNAB 400: a remittance in it is refused as the other CNAB 240 banks refuse it,
// never a file of a header and a trailer around no title; a CNAB 400 return is refused too.
TEST_F(Sulcredi, Cnab400RefusedBothWays) {
  Titulo("1");
  Titulo("2");
  boleto.LayoutRemessa = c400;
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Não permitido para o layout CNAB400 deste banco.");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
  rtl::TStringList retorno;
  retorno.Add("02RETORNO01COBRANCA" + std::string(381, ' '));
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(retorno); }),
            "Não permitido para o layout CNAB400 deste banco.");
}

TEST_F(Sulcredi, CountersAcrossTitlesAndFiles) {
  Titulo("1", 100.00);
  Titulo("2", 250.50);
  Titulo("3", 0.01);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 240);
  ASSERT_EQ(l.size(), 13u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Pos(l[2 + i], 9, 5), "0000" + std::to_string(i + 1)) << i;
  // FEBRABAN's CNAB 240 layout (Layout Padrão FEBRABAN 240, trailer of the lot, field G057
  // "Quantidade de Registros do Lote", positions 18-23): the records of types 1, 3 and 5 of the lot,
  // its header and trailer with the nine segments
  EXPECT_EQ(Pos(l[11], 18, 29), "000011" "000003" "00000000000035051");
  EXPECT_EQ(Pos(l[12], 18, 12), "000001" "000013");
  // a remittance abandoned after its details: the next file counts only its own titles
  TOrvoBancoClass& banco = Banco();
  banco.GerarRegistroHeader240(1);
  banco.GerarRegistroTransacao240(*boleto.ListadeBoletos().GetObject(0));
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b, "9", 10.00);
  banco.GerarRegistroHeader240(2);
  const std::string p = banco.GerarRegistroTransacao240(*b.ListadeBoletos().GetObject(0));
  EXPECT_EQ(Pos(p, 9, 5), "00001");
  rtl::TStringList vazia;
  const std::string trailer = banco.GerarRegistroTrailler240(vazia);
  EXPECT_EQ(Pos(trailer, 18, 29), "000005" "000001" "00000000000001000");
  EXPECT_EQ(banco.QtdRegsLote, 0);
}

TEST_F(Sulcredi, Cnab240SegmentCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int linha;
    int pos;
    std::string esperado;
  } casos[] = {
      {"juros de 0,004: sem juros", [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorDia;
         t.ValorMoraJuros = 0.004;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 2, 118, "3" "00000000"},
      {"baixa em 10 dias", [](TOrvoTitulo& t) { t.DataBaixa = rtl::EncodeDate(2025, 3, 15); }, 2, 224, "1" "010"},
      {"baixa antes do vencimento", [](TOrvoTitulo& t) { t.DataBaixa = rtl::EncodeDate(2025, 3, 1); }, 2, 224, "    "},
      {"protesto em 5 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, 2, 222, "05"},
      {"CEP com hífen", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 3, 129, "12345" "678"},
      {"documento do avalista pelos dígitos", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pFisica;
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
       }, 3, 154, "1" "000011144477735"},
      {"multa de 2%", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = rtl::EncodeDate(2025, 3, 6);
       }, 4, 75, "000000000000200"},
      {"baixa pedida", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 2, 16, "02"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 2, 109, "A"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    ASSERT_EQ(l.size(), 7u) << c.caso;
    EXPECT_EQ(Pos(l[c.linha], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  TOrvoBoleto b;
  Preparar(b);
  b.Cedente().TipoCarteira = tctRegistrada;
  Titulo(b);
  EXPECT_EQ(Pos(teste::GerarEmArquivo(b, 1, 240)[2], 59, 1), "1");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoSulcredi =
    Linha(240, {{1, "32200000"}, {18, "2" "11222333000181" "765"}, {73, "EMPRESA X"}, {143, "2" "15032025"},
                {158, "000009"}});
const std::string kLoteRetornoSulcredi = Linha(240, {{1, "32200011T01"}});
const std::string kSegmentoTSulcredi =
    Linha(240, {{1, "3220001300001T 06"}, {42, "00000000042"}, {58, "1" "DOC42"}, {74, "05032025" "000000000015050"},
                {106, "S42"}, {199, "000000000000150"}});
const std::string kSegmentoUSulcredi =
    Linha(240, {{1, "3220001300002U 06"}, {18, "000000000000004" "000000000000003" "000000000000002" "000000000000001"
                                            "000000000015000"},
                {108, "000000000000020" "000000000000005" "14032025" "17032025"}});
const std::string kTrailerRetornoSulcredi = Linha(240, {{1, "32299999"}});

TEST_F(Sulcredi, Return240ReadsTheTitles) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoSulcredi, kLoteRetornoSulcredi, kSegmentoTSulcredi, kSegmentoUSulcredi,
               ComCampos(kSegmentoTSulcredi, {{16, "03"}, {59, "               "}, {214, "  00AB"}}), kSegmentoUSulcredi,
               ComCampos(kSegmentoTSulcredi, {{16, "99"}}), kSegmentoUSulcredi, ComCampos(kSegmentoTSulcredi, {{16, "25"}}),
               kSegmentoUSulcredi, kTrailerRetornoSulcredi});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000042");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NumeroDocumento, "DOC42          ");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "00\r\nAB\r\n") << "blank pairs skipped, \"00\" kept";
  EXPECT_EQ(u.NumeroDocumento, "00000000042") << "a blank document takes the nosso número";
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(2)->OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(3)->OcorrenciaOriginal().Tipo, toRetornoOutrasOcorrencias);
  // another beneficiary's file, another bank's file
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoSulcredi, {{19, "11444777000161"}}),
                                                  kLoteRetornoSulcredi, kTrailerRetornoSulcredi});
            }),
            "CNPJ\\CPF do arquivo inválido");
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoSulcredi, {{1, "237"}}));
  linhas.Add(kTrailerRetornoSulcredi);
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno240(linhas); }), "ret.txtnão é um arquivo de retorno do SULCREDI");
}

TEST_F(Sulcredi, CodeTables) {
  teste::VerificarOcorrencias(boleto, {{c240, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
                                       {c400, 3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
                                       {c240, 99, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
                                       {c400, 35, toRetornoDesagendamentoDebitoAutomatico, "35",
                                        "35-Desagendamento do débito automático"},
                                       {c240, 25, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  int lidos = 0, movimentos = 0;
  for (int codigo = 0; codigo <= 99; ++codigo) {
    if (Banco().CodOcorrenciaToTipo(codigo) != toRetornoOutrasOcorrencias) ++lidos;
    const TOrvoTipoOcorrencia tipo = Banco().CodOcorrenciaToTipoRemessa(codigo);
    if (tipo != toRemessaRegistrar) {
      ++movimentos;
      EXPECT_EQ(std::stoi(Banco().TipoOcorrenciaToCodRemessa(tipo)), codigo);
    }
  }
  EXPECT_EQ(lidos, 28);
  EXPECT_EQ(movimentos, 38);
  EXPECT_EQ(Banco().TipoOcorrenciaToCodRemessa(toRemessaRegistrar), "01");
  EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 13), "13-Tarifa titulo pago no Bradesco");
}

}  // namespace
}  // namespace orvo::boleto
