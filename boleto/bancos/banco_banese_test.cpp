// boleto/bancos/banco_banese_test.cpp — Banese: the nosso-número digit and the ASBACE key against
// independent checkers, the barcode judged by the interbank checker, the CNAB 400 and CNAB 240
// remittances laid out by hand, both returns read from hand-made files, and the code tables.
#include "boleto/bancos/banco_banese.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/asbace_test_support.h"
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

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

class Banese : public ::testing::Test {
 protected:
  Banese() { Preparar(boleto); }
  // Agency 12, account 12345678-9 (stored 012345678), beneficiary code 123456.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBanese, "12", "", "12345678", "9").CodigoCedente = "123456";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "678", double valor = 150.50) {
    return teste::TituloPaulista(b, "12", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "678", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoBanese& Banco() { return dynamic_cast<TOrvoBancoBanese&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Banese, NossoNumeroDigitKeyAndBarcode) {
  // the digit over the agency in three digits and the number's last eight, weights 2 to 9
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n * 37));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), teste::DigitoMod11Zero("012" + t.NossoNumero().substr(1), 9))
        << n;
  }
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("678")), "000006789");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(Titulo()), "12/123456789");
  // nine significant digits leave no room for the digit
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCampoNossoNumero(Titulo("123456789")); })
                .find("Banese: NossoNumero com dígito do título \"DOC123456789\" (123456789"),
            std::string::npos);

  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  const std::string chave = teste::ChaveAsbace("12" "123456789" "000006789" "047");
  EXPECT_EQ(barras.substr(0, 4), "0479");
  EXPECT_EQ(barras.substr(19), chave);
  EXPECT_EQ(Banco().ASBACE(), chave.substr(0, 4) + " " + chave.substr(4, 4) + " " + chave.substr(8, 4) + " " +
                                  chave.substr(12, 4) + " " + chave.substr(16, 4) + " " + chave.substr(20, 4) + " " +
                                  chave.substr(24));
  Banco().SetASBACE("1234");
  EXPECT_EQ(Banco().ASBACE(), "1234");
  // every key the bank builds is its checker's, the moved first digit included
  bool subiu = false;
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& outro = Titulo(std::to_string(n));
    bool moveu = false;
    const std::string esperada =
        teste::ChaveAsbace("12" "123456789" + boleto.Banco().MontarCampoNossoNumero(outro) + "047", &moveu);
    EXPECT_EQ(Banco().CalcularCampoASBACE(outro), esperada) << n;
    subiu = subiu || moveu;
  }
  EXPECT_TRUE(subiu);
  teste::ConferirSlips(boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  // an agency of three digits gives a key of another width, which the bank would not read
  boleto.Cedente().SetAgencia("12-3");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("não tem 23 dígitos"), std::string::npos);
}

std::string DetalheBanese() {
  return Linha(400, {{1, "1" "02" "11222333000181" "00012345678"}, {38, "S678"}, {63, "0000067890" "0" "000000000"},
                     {89, "0000" "0" "00000000000000" "1" "01" "DOC678"},
                     {121, "050325" "000" "0000015050" "047" "00501" "01" "N" "010225" "0000" "9" "000000000000"},
                     {174, "000000" + std::string(39, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {350, "SP"},
                     {392, "000" "000002"}});
}

TEST_F(Banese, Cnab400FileByteForByte) {
  Titulo();
  boleto.LayoutRemessa = c400;
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 400),
                       {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00012345678"}, {47, "EMPRESA X"},
                                    {77, "047BANESE"}, {95, "100125"}, {395, "000001"}}),
                        DetalheBanese(), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Banese, Cnab400DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"protesto em 15 dias, qualquer instrução", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "02";
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 20));
       }, 157, "P615"},
      {"instruções", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "2";
         t.Instrucao2 = "7";
       }, 157, "0207"},
      {"avalista pessoa jurídica", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
       }, 93, "2" "11444777000161"},
      {"desconto de 1999", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(1999, 12, 31);
         t.ValorDesconto = 1.00;
       }, 174, "000000" "0000000000100"},
      {"CEP com hífen dá seus oito dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "49010-390"; }, 327,
       "49010390"},
      {"multa e juros", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.ValorMoraJuros = 0.15;
       }, 73, "1" "000000200"},
      {"juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 0.15; }, 161, "0" "000000000015"},
      {"banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 143, "00000" "21"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtestoBaixa; },
       109, "20"},
      {"mensagem", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("Pagar em qualquer banco"); }, 352,
       "PAGAR EM QUALQUER BANCO"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c400;
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"pré-emitido", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoPreEmite; },
       "Banese: responsável pela emissão sem código no banco do título \"DOC678\""},
      {"protesto em 120 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "Banese: DiasDeProtesto do título \"DOC678\" (120) não cabe em 2 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c400;
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
}

// FEBRABAN's CNAB 240 layout (Layout Padrão FEBRABAN 240, field G038 "Nº Sequencial do Registro no
// Lote", positions 9-13): each record of a lot has its own number, from 1 in each lot; the three
// segments of a title never share one.
TEST_F(Banese, Cnab240EachSegmentNumberedInItsLot) {
  TOrvoTitulo& primeiro = Titulo("12345");
  primeiro.PercentualMulta = 2;
  primeiro.SetVencimento(rtl::EncodeDate(2024, 4, 10));
  Titulo("123456789", 10.00).SeuNumero.clear();
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], Linha(240, {{1, "04700000         2" "11222333000181" + std::string(20, '0') + "00012" "0" "000012345678" "9"},
                              {73, "Empresa x"}, {103, "BANESE"}, {143, "1" "10012025" "000000" "000007" "101" "00000"},
                              {196, "REMESSA-PRODUCAO"}}));
  EXPECT_EQ(l[1], Linha(240, {{1, "04700011R01  060 2" "011222333000181" + std::string(20, '0') + "00012" "0" "000012345678" "9"},
                              {74, std::string(21, ' ') + "Empresa x"}, {184, "00000007" "10012025" "00000000"}}));
  EXPECT_EQ(l[2], Linha(240, {{1, "0470001300001P 01" "00012" "0" "000012345678" "9" " " "00000000000000012345" "11122" "DOC12345"},
                              {78, "10042024" "000000000015050" "00000" " " "02" "N" "01022025" "3" "00000000" +
                                       std::string(15, '0') + "0" "00000000" + std::string(45, '0')},
                              {196, std::string(19, '0') + "S12345" "3" "00" "1" "060" "09" "0000000000" "1"}}));
  EXPECT_EQ(l[3], Linha(240, {{1, "0470001300002Q 01" "2" "011444777000161" + std::string(28, ' ') + "Cliente Ltda"},
                              {74, std::string(31, ' ') + "Rua A 10 "}, {114, "         Centro" "01310100"},
                              {137, "      Sao Paulo" "SP" "0" + std::string(15, '0')},
                              {210, "000" + std::string(20, '0')}}));
  EXPECT_EQ(l[4], Linha(240, {{1, "0470001300003R 01" + std::string(48, '0') + "2" "11042024" "000000000000200"},
                              {200, std::string(8, '0') + "000" "00000" "0" + std::string(12, '0')}, {231, "0"}}));
  // the second title: its number, its nosso número without the first two digits, its document
  // number where it has no own number, no fine
  EXPECT_EQ(Pos(l[5], 1, 57), "0470001300004P 01" "00012" "0" "000012345678" "9" " " "00000000000003456789");
  EXPECT_EQ(Pos(l[5], 196, 25), std::string(13, '0') + "DOC123456789");
  EXPECT_EQ(Pos(l[6], 1, 14), "0470001300005Q");
  EXPECT_EQ(Pos(l[7], 1, 14) + Pos(l[7], 66, 24), "0470001300006R" "0" "00000000" "000000000000000");
  EXPECT_EQ(l[8], Linha(240, {{1, "04700015         000008" "000002" "00000000000016050"}, {47, std::string(69, '0')}}));
  EXPECT_EQ(l[9], Linha(240, {{1, "04799999         000001" "000010" "000000"}}));
  // a second remittance starts again at 00001
  const std::vector<std::string> outra = teste::GerarEmArquivo(boleto, 8, 240);
  EXPECT_EQ(Pos(outra[2], 9, 6), "00001P");
  EXPECT_EQ(outra[8].substr(0, 29), l[8].substr(0, 29));
}

TEST_F(Banese, Cnab240TitleFields) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"desconto sem data dá zeros", [](TOrvoTitulo& t) { t.ValorDesconto = 1.00; }, 142,
       "1" "00000000" "000000000000100"},
      {"juros com data", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 0.15;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 118, "1" "06032025" "000000000000015"},
      {"baixa em 30 dias", [](TOrvoTitulo& t) { t.DataBaixa = rtl::EncodeDate(2025, 4, 4); }, 224, "1" "030"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 221, "1" "10" "2" "060"},
      {"espécie em minúsculas", [](TOrvoTitulo& t) { t.EspecieDoc = "np"; }, 107, "12"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    EXPECT_EQ(Pos(l[2], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeader400Banese =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00012345678"}, {47, "EMPRESA X"}, {77, "047BANESE"}, {95, "150325"},
                {395, "000001"}});
const std::string kDetalhe400Banese =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S678"}, {63, "00000678"}, {83, "04"}, {108, "1" "02" "140325" "DOC678"},
                {147, "050325" "000" "0000015050"}, {174, "01" "0000000000150"}, {254, "0000000015000"},
                {378, "01" "  " "02" "  "}, {395, "000002"}});
const std::string kTrailer400Banese = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Banese, Return400ReadsTheTitlesWithTheirReasonsPaired) {
  teste::LerRetornoDasLinhas(boleto, {kHeader400Banese, kDetalhe400Banese, kTrailer400Banese});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.NossoNumero(), "000000678");
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.CodigoLiquidacao, "04");
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "01\r\n00\r\n02\r\n00\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 4);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));

  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } recusas[] = {
      {"outro CNPJ", {kHeader400Banese, ComCampos(kDetalhe400Banese, {{4, "11444777000161"}}), kTrailer400Banese},
       "CNPJ\\CPF do arquivo inválido"},
      {"outra conta", {ComCampos(kHeader400Banese, {{27, "00087654321"}}), kDetalhe400Banese, kTrailer400Banese},
       "Agencia\\Conta do arquivo inválido"},
      {"ocorrência que não é número", {kHeader400Banese, ComCampos(kDetalhe400Banese, {{109, "X2"}}), kTrailer400Banese},
       "Linha 2 do arquivo de retorno: ocorrência \"X2\" nas posições 109 a 110 não é um número."},
      {"motivo que não é número", {kHeader400Banese, ComCampos(kDetalhe400Banese, {{380, "AB"}}), kTrailer400Banese},
       "Linha 2 do arquivo de retorno: código \"AB\" nas posições 380 a 381 não é um número."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  // reading the beneficiary from the file takes another account
  TOrvoBoleto b;
  Preparar(b);
  b.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(b, {ComCampos(kHeader400Banese, {{27, "00087654321"}}), kDetalhe400Banese, kTrailer400Banese});
  EXPECT_EQ(b.Cedente().Conta(), "087654321");
}

const std::string kHeader240Banese =
    Linha(240, {{1, "04700000         2" "11222333000181"}, {53, "00012" "0" "123456"}, {73, "EMPRESA X"},
                {143, "2"}, {158, "000009"}});
const std::string kLote240Banese =
    Linha(240, {{1, "04700011T01  060 2" "011222333000181"}, {192, "15032025" "17032025"}});
const std::string kT240Banese =
    Linha(240, {{1, "0470001300001T 06"}, {40, "12" "000000000012345"}, {59, "DOC12345"},
                {74, "05032025" "000000000015050" "237" "00001"}, {106, "S12345"}, {149, "Cliente Ltda"},
                {199, "000000000000150" "04" "01"}});
const std::string kU240Banese =
    Linha(240, {{1, "0470001300001U 06"}, {78, "000000000015000" "000000000014850"}, {138, "14032025" "17032025"}});
const std::string kW240Banese = Linha(240, {{1, "0470001300001W 03"}, {29, "08"}});
const std::string kTrailer240Banese = Linha(240, {{1, "04799999"}});

TEST_F(Banese, Return240ReadsTSegmentsAndTheirUAndW) {
  teste::LerRetornoDasLinhas(boleto, {kHeader240Banese, kLote240Banese, kT240Banese, kU240Banese, kW240Banese,
                                      Linha(240, {{1, "04700015"}}), kTrailer240Banese});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 17));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "000012345");
  EXPECT_EQ(t.SeuNumero, "S12345");
  EXPECT_EQ(t.CodigoLiquidacao, "04");
  EXPECT_EQ(t.CodigoLiquidacaoDescricao, "Compensação Eletrônica");
  EXPECT_EQ(t.Liquidacao().FormaPagto, "Dinheiro");
  EXPECT_EQ(t.Liquidacao().Banco, 237);
  EXPECT_EQ(t.ValorPago, Currency(150.00));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  // a W reason under the W line's own occurrence (03, refused: its group knows 8)
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "08\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "NOSSO NUMERO INVALIDO\r\n");

  // a refused entry's reason without its leading zero; a title whose own number is zeros takes
  // the nosso número
  TOrvoBoleto b;
  Preparar(b);
  teste::LerRetornoDasLinhas(b, {kHeader240Banese, kLote240Banese,
                                 ComCampos(kT240Banese, {{16, "03"}, {106, "0000000000"}, {214, "04"}}), kU240Banese, kTrailer240Banese});
  TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
  EXPECT_EQ(r.MotivoRejeicaoComando().Text(), "4\r\n");
  EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), "CODIGO DE MOVIMENTO NÃO PERMITIDO PARA CARTEIRA\r\n");
  EXPECT_EQ(r.SeuNumero, "000012345");
  EXPECT_EQ(r.NumeroDocumento, "000012345");

  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } recusas[] = {
      {"outra conta", {ComCampos(kHeader240Banese, {{59, "654321"}}), kLote240Banese, kTrailer240Banese},
       "Agencia: 00012 \\ Conta: 654321 do arquivo não correspondem aos dados do Cedente!"},
      {"outro CNPJ", {kHeader240Banese, ComCampos(kLote240Banese, {{19, "011444777000161"}}), kTrailer240Banese},
       "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!"},
      {"W de motivo que não é número",
       {kHeader240Banese, kLote240Banese, kT240Banese, ComCampos(kW240Banese, {{29, "XY"}}), kTrailer240Banese},
       "Linha 4 do arquivo de retorno: código \"XY\" nas posições 29 a 30 não é um número."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto o;
    Preparar(o);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(o, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(o.ListadeBoletos().Count(), 0) << c.caso;
  }
}

TEST_F(Banese, CodeTables) {
  teste::VerificarOcorrencias(boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
                                       {c400, 99, toRetornoRemessaRejeitada, "99", "99-Remessa Rejeitada"},
                                       {c240, 35, toRetornoDesagendamentoDebitoAutomatico, "35",
                                        "35-Confirmação do Cancelamento do Débito Automático Agendado"},
                                       {c400, 35, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  teste::VerificarMotivosNumericos(boleto, {{c400, toRetornoBaixado, 14, "PROTESTADO"},
                                            {c240, toRetornoBaixado, 16, "16 - Outros Motivos"},
                                            {c400, toRetornoEntradaRejeitadaCarne, 68, "DEBITO AUTOMATICO AGENDADO"},
                                            {c400, toRetornoTarifaOcorrencias, 20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
                                            {c400, toRetornoLiquidado, 123, "12 - Outros Motivos"},
                                            {c400, toRetornoRegistroConfirmado, 4, ""}});
  EXPECT_EQ(TOrvoBancoBanese::CodigoLiquidacao_Descricao(8), "Em Cartório");
  EXPECT_EQ(TOrvoBancoBanese::CodigoLiquidacao_Descricao(9), "");
}

}  // namespace
}  // namespace orvo::boleto
