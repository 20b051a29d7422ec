// boleto/bancos/banco_ailos_test.cpp — Ailos: the full nosso número and its digit against an
// independent checker, the barcode judged by the interbank checker, the CNAB 400 and CNAB 240
// remittances byte for byte or field by field with records laid out by hand, both returns read
// from hand-made files, and the code tables of both layouts.
#include "boleto/bancos/banco_ailos.h"

#include <gtest/gtest.h>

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
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 9, 8, ... 2 from the rightmost digit, then 9 again; the remainder is the
// digit, 10 giving "1".
std::string DigitoAilos(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (9 - static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 10 ? "1" : std::to_string(r);
}

class Ailos : public ::testing::Test {
 protected:
  Ailos() { Preparar(boleto); }
  // Agency 0202-3, account 7654321-0, convênio 123456.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoAilos, "202", "3", "7654321", "0");
    c.Convenio = "123456";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "9", double valor = 150.50) {
    return teste::TituloPaulista(b, "1", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "9", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoAilos& Banco() { return dynamic_cast<TOrvoBancoAilos&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Ailos, FullNossoNumeroAndItsDigit) {
  EXPECT_EQ(Banco().MontarNossoNumeroComConta(Titulo("9")), "76543210000000009");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("9")), "76543210000000009");
  bool resto10 = false;
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = DigitoAilos("76543210" + std::string(9 - std::to_string(n).size(), '0') + std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    resto10 = resto10 || (esperado == "1");
  }
  EXPECT_TRUE(resto10);
  boleto.Cedente().SetAgencia("202");
  boleto.Cedente().SetConta("67890");
  boleto.Cedente().ContaDigito = "1";
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "0202-3/67890-1");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagar preferencialmente nas cooperativas do Sistema Ailos.");
  // an account and digit of nine digits has no room in the eight of the nosso número
  boleto.Cedente().SetConta("12345678");
  const std::string longo = ExceptionMessage([&] { Banco().MontarNossoNumeroComConta(Titulo()); });
  EXPECT_NE(longo.find("AILOS: Conta (123456781) não cabe em 8 posições"), std::string::npos) << longo;
  boleto.Cedente().SetConta("");
  EXPECT_EQ(ExceptionMessage([&] { Titulo("5"); }), "Banco Cecred requer que a Conta seja informada.");
}

TEST_F(Ailos, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("9");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0859");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  // convênio, account and digit, sequence and carteira
  EXPECT_EQ(barras.substr(19), "123456" "76543210" "000000009" "01");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

std::string DetalheAilos() {
  return Linha(400, {{1, "702" "11222333000181" "0202" "3" "07654321" "0" "0123456" "S9"},
                     {64, "76543210000000009" "0000"}, {92, "000" "0000000" "     " "01" "01" "DOC9"},
                     {121, "050325" "0000000015050" "0850000 " "01" "N" "010225" "00" "00"},
                     {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                     {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A, 10"}, {315, "CENTRO"},
                     {327, "01310100" "SAO PAULO"}, {350, "SP"}, {395, "000002"}});
}

TEST_F(Ailos, Cnab400FileByteForByte) {
  Titulo();
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "0202" "3" "07654321" "0" "000000" "EMPRESA X"},
                      {77, "085AILOS"}, {95, "100125" "0000007"}, {130, "0123456"}, {395, "000001"}}),
          DetalheAilos(), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Ailos, Cnab400FineRecordFollowsItsDetail) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2;
  t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[1], DetalheAilos());
  EXPECT_EQ(l[2], Linha(400, {{1, "5992" "060325" "000000000200"}, {395, "000003"}}));
  EXPECT_EQ(Pos(l[3], 395, 6), "000004");
}

TEST_F(Ailos, Cnab400DetailCodesByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"protesto em 20 dias",
       [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaProtestar;
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25));
       },
       109, "09"},
      {"protesto em 20 dias: instrução", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaProtestar;
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25));
       }, 157, "06"},
      {"protesto em 20 dias: dias", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaProtestar;
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 25));
       }, 392, "20"},
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 157, "44"},
      {"baixa: sem dias", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 392, "  "},
      {"vinculada na carteira 11", [](TOrvoTitulo& t) {
         t.SetCarteira("11");
         t.CaracTitulo = tcVinculada;
       }, 102, "02VIN11"},
      {"vinculada na carteira 9", [](TOrvoTitulo& t) {
         t.SetCarteira("9");
         t.CaracTitulo = tcVinculada;
       }, 102, "     09"},
      {"CEP com pontos", [](TOrvoTitulo& t) { t.Sacado().CEP = "88.015-100"; }, 327, "88015100"},
      {"CEP de cinco dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "88015"; }, 327, "   88015"},
      {"mensagem", [](TOrvoTitulo& t) {
         t.Mensagem().Add("Primeira");
         t.Mensagem().Add("Segunda");
       }, 352, "PRIMEIRA "},
      {"NP", [](TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 148, "02"},
      {"outra espécie", [](TOrvoTitulo& t) { t.EspecieDoc = "XX"; }, 148, "00"},
      {"cancelar desconto", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarDesconto; }, 109, "32"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(t);
    rtl::TStringList remessa;
    b.Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(Ailos, Cnab240TwoTitlesNumberedInTheBatchAndTheSameFileTwice) {
  TOrvoTitulo& a = Titulo("1", 10.00);
  a.PercentualMulta = 2;
  a.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  a.Mensagem().Add(" Não receber ");
  a.Mensagem().Add("após 30 dias");
  Titulo("2", 5.00);
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 10u);
  const char* segmentos[] = {"00001P", "00002Q", "00003R", "00004S", "00005P", "00006Q"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Pos(l[2 + i], 1, 14), std::string("08500013") + segmentos[i]) << i;
  EXPECT_EQ(l[0], Linha(240, {{1, "08500000         2" "11222333000181" "123456"},
                              {53, "00202" "3" "000007654321" "0" " " "EMPRESA X"}, {103, "AILOS"},
                              {143, "1" "10012025" "000000" "000007" "087" "00000"}}));
  EXPECT_EQ(l[2], Linha(240, {{1, "0850001300001P 01" "00202" "3" "000007654321" "0" " " "76543210000000001"},
                              {58, "1" "11" "22" "DOC1"}, {78, "05032025" "000000000001000" "00000 " "02" "N" "01022025"
                                                                "3" "00000000" + std::string(15, '0') + "0" "00000000"},
                              {151, std::string(45, '0') + "S1"}, {221, "300" "2" "   " "09" "0000000000"}}));
  EXPECT_EQ(l[4], Linha(240, {{1, "0850001300003R 01" "0" + std::string(23, '0') + "0" + std::string(23, '0') + "2"
                                  "06032025" "000000000000200"},
                              {200, std::string(16, '0') + " " + std::string(12, '0') + "  0"}}));
  EXPECT_EQ(l[5], Linha(240, {{1, "0850001300004S 013" "N\xE3o receber ap\xF3s 30 dias"}}));
  EXPECT_EQ(l[8], Linha(240, {{1, "08500015"}, {18, "000008" "000002" "00000000000001500" + std::string(69, '0')}}));
  EXPECT_EQ(l[9], Linha(240, {{1, "08599999"}, {18, "000001" "000010" "000000"}}));
  // The title keeps its species, and the same titles give the same file.
  EXPECT_EQ(a.EspecieDoc, "DM");
  EXPECT_EQ(teste::GerarEmArquivo(boleto, 7, 240), l);
}

TEST_F(Ailos, Cnab240CodesByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"taxa mensal sem juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; }, 118,
       "3" "00000000" "000000000000000"},
      {"protesto corrido em 10 dias",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.CodigoNegativacao = cnProtestarCorrido;
         t.SetDiasDeProtesto(10);
       },
       221, "110"},
      {"protesto sem data", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CodigoNegativacao = cnProtestarCorrido; }, 221, "100"},
      {"banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 61, "11"},
      {"outra espécie", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 107, "04"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    EXPECT_EQ(Pos(l[2], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoAilos = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "0202" "3" "07654321" "0" "000009"},
                                                    {47, "EMPRESA X"}, {77, "085AILOS"}, {95, "150325"}});
const std::string kDetalheRetornoAilos =
    Linha(400, {{1, "7"}, {39, "S9"}, {64, "76543210000000009"}, {87, "00"}, {107, "01" "06" "140325" "DOC9"},
                {147, "050325" "0000000015050"}, {176, "170325" "0000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003"}, {267, "0000000000004" "0000000000005"},
                {306, "0000000015000"}});
const std::string kTrailerRetornoAilos = Linha(400, {{1, "9"}});

TEST_F(Ailos, Return400ReadsTheTitles) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoAilos, kDetalheRetornoAilos,
                                      ComCampos(kDetalheRetornoAilos, {{87, "80"}, {109, "03"}}),
                                      kTrailerRetornoAilos});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "76543210000000009");
  EXPECT_EQ(t.Carteira(), "01");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.CodigoLiquidacao, "06");
  EXPECT_EQ(t.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "Liquidado, retorno não mapeado\r\n");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoComandoRecusado);
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "80-Nosso número inválido\r\n");
  // the file's beneficiary code
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "000009");
}

TEST_F(Ailos, Return400Refusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"outra conta", {ComCampos(kHeaderRetornoAilos, {{32, "07654329"}}), kDetalheRetornoAilos, kTrailerRetornoAilos},
       "Agencia: 0202 \\ Conta: 07654329 do arquivo não correspondem aos dados do Cedente!"},
      {"motivo que não é número",
       {kHeaderRetornoAilos, ComCampos(kDetalheRetornoAilos, {{87, "0A"}}), kTrailerRetornoAilos},
       "Linha 2 do arquivo de retorno: motivo \"0A\" nas posições 87 a 88 não é um número."},
      {"linha curta", {kHeaderRetornoAilos, kDetalheRetornoAilos.substr(0, 300), kTrailerRetornoAilos},
       "Linha 2 do arquivo de retorno com 300 caracteres, esperados 400."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoAilos, {{77, "001"}}));
  linhas.Add(kTrailerRetornoAilos);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "ret.txtnão é um arquivo de retorno do AILOS");
}

const std::string kHeaderRetorno240Ailos =
    Linha(240, {{1, "08500000         2" "11222333000181" "123456"}, {53, "00202" "3" "000007654321" "0"},
                {73, "EMPRESA X"}, {143, "2" "15032025" "000000" "000009"}});
const std::string kTRetornoAilos =
    Linha(240, {{1, "0850001300001T 02"}, {38, "76543210000000009"}, {58, "1DOC9"}, {74, "05032025" "000000000015050"},
                {106, "S9"}, {199, "000000000000150" "01" "  "}});
const std::string kURetornoAilos =
    Linha(240, {{1, "0850001300002U 02"},
                {18, "000000000000004" "000000000000003" "000000000000002" "000000000000001" "000000000015000"},
                {108, "000000000000005"}, {138, "14032025" "17032025"}});

TEST_F(Ailos, Return240ReadsTheTitlesAndKeepsTheNossoNumeroWidth) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetorno240Ailos, kTRetornoAilos, kURetornoAilos,
                                      Linha(240, {{1, "08599999"}})});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "01\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "01-Código do Banco Inválido\r\n");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC9");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  // after the reading the layout's width of 17 is back
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 17);
  EXPECT_EQ(Titulo("12345678901234567").NossoNumero(), "12345678901234567");
  // another CNPJ is refused
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetorno240Ailos, {{19, "11444777000161"}}));
  linhas.Add(Linha(240, {{1, "08599999"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(linhas); }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
}

TEST_F(Ailos, CodeTablesFollowTheLayout) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 3, toRetornoComandoRecusado, "03", "03-Comando recusado (Motivo indicado na posição 087/088)"},
               {c240, 3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
               {c240, 76, toRetornoLiquidado, "06", "06-Liquidação"},
               {c400, 28, toRetornoDebitoTarifas, "28", "28–Débito de tarifas/custas"},
               {c400, 99, toRetornoOutrasOcorrencias, "", ""}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(32), toRemessaCancelarDesconto);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoBaixado, 90, "90-Baixa automática"},
               {c400, toRetornoComandoRecusado, 7, "Recusado, Motivo não mapeado"},
               {c240, toRetornoDebitoTarifas, 20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
               {c240, toRetornoDevolvidoPeloCartorio, 2, "Devolvido Cartorio, retorno não mapeado"},
               {c240, toRetornoProtestado, 1, ""}});
}

}  // namespace
}  // namespace orvo::boleto
