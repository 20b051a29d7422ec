// boleto/bancos/banco_c6_test.cpp — C6 Bank: the nosso-número digit against the independent modulo-11
// checker, the barcode judged by the interbank checker, the CNAB 400 remittance (710-character detail,
// message record) laid out by hand from the bank's position tables, the return read from hand-made
// files, and the code and reason tables.
#include "boleto/bancos/banco_c6.h"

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
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// The remittance the component writes into a temporary folder, as its lines (bytes, Windows-1252).
std::vector<std::string> RemessaC6(TOrvoBoleto& b, int numero = 7) {
  orvo::testing::TempDir pasta;
  b.DirArqRemessa = pasta.path().string();
  return teste::LinhasCrLf(orvo::testing::ReadFileBytes(b.GerarRemessa(numero)));
}

class C6 : public ::testing::Test {
 protected:
  C6() { Preparar(boleto); }
  // Agency 0001-0, account 1234567-8, beneficiary code 123456.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoC6, "0001", "0", "1234567", "8");
    c.CodigoCedente = "123456";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "13", const std::string& carteira = "20") {
    return teste::TituloSimplesDM(b, carteira, nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "13") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(C6, NossoNumeroDigitAgainstTheIndependentChecker) {
  bool p = false, zero = false;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11P("20" + t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    p = p || esperado == "P";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(p && zero) << "the remainders 1 and 0 are both met";
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("13")), "P");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("4")), "0");
  TOrvoTitulo& t = Titulo("13");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "0000000013");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "0001 / 123456");
  boleto.Cedente().CodigoCedente = "ABC";
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "0001 / 0");
}

TEST_F(C6, BarcodeByWhoPrintsTheSlip) {
  TOrvoTitulo& t = Titulo("13");
  const struct {
    TOrvoResponEmissao emissao;
    const char* ultimo;
  } casos[] = {{tbCliEmite, "4"}, {tbBancoEmite, "3"}, {tbBancoReemite, "3"}, {tbBancoNaoReemite, "3"}, {tbBancoPreEmite, "3"}};
  for (const auto& c : casos) {
    boleto.Cedente().ResponEmissao = c.emissao;
    const std::vector<std::string> barras = teste::ConferirSlips(
        Banco(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 1234.56, "0000123456"}});
    for (const std::string& b : barras) {
      EXPECT_EQ(b.substr(0, 4), "3369");
      EXPECT_EQ(b.substr(19), std::string("000000123456" "0000000013" "20") + c.ultimo);
    }
  }
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

const std::string kHeaderC6 =
    Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "000000123456"}, {47, "EMPRESA X"}, {77, "336"}, {95, "100125"},
                {109, "000012345678"}, {387, "00000007"}, {395, "000001"}});

// The detail of TituloSimplesDM("20", "13") as the position table lays it out.
std::string DetalheC6(const std::string& sequencia) {
  return Linha(710, {{1, "1" "02" "11222333000181" "000012345678"}, {38, "S13"}, {63, "0" "0000000013" "P"},
                     {83, "336"}, {107, "20" "01" "DOC13"},
                     {121, "050325" "0000000015050"}, {148, "01" "N" "010225" "0000" + std::string(13, '0')},
                     {180, std::string(13, '0') + "000000"}, {206, std::string(13, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {350, "SP"},
                     {382, "0" "00" " " "000000" "00" " " + sequencia}, {401, "02" "11222333000181" "EMPRESA X"},
                     {680, "3"}});
}

TEST_F(C6, FileByteForByte) {
  Titulo();
  const std::vector<std::string> linhas = RemessaC6(boleto);
  teste::EsperarLinhas(linhas, {kHeaderC6, DetalheC6("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
  EXPECT_EQ(linhas[1].size(), 710u);
}

TEST_F(C6, DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"resto 1: P", [](TOrvoTitulo&) {}, 74, "P"},
      {"resto 0", [](TOrvoTitulo& t) { t.SetNossoNumero("4"); }, 63, "0" "0000000004" "0"},
      {"carteira 21", [](TOrvoTitulo& t) { t.SetCarteira("21"); }, 83, "000"},
      {"carteira 020", [](TOrvoTitulo& t) { t.SetCarteira("020"); }, 83, "336"},
      {"juros de taxa mensal", [](TOrvoTitulo& t) {
         t.SetValorDocumento(1000.00);
         t.CodigoMoraJuros = cjTaxaMensal;
         t.ValorMoraJuros = 3;
       }, 161, "0000000000100"},
      {"juros de valor mensal", [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorMensal;
         t.ValorMoraJuros = 30;
       }, 161, "0000000000100"},
      {"juros de taxa diária", [](TOrvoTitulo& t) {
         t.SetValorDocumento(1000.00);
         t.CodigoMoraJuros = cjTaxaDiaria;
         t.ValorMoraJuros = 0.1;
       }, 161, "0000000000100"},
      {"juros ao dia", [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorDia;
         t.ValorMoraJuros = 0.15;
       }, 161, "0000000000015"},
      {"parcial sem valor divergente: brancos", [](TOrvoTitulo& t) { t.QtdePagamentoParcial = 3; }, 709, "  "},
      {"parcial aceitando qualquer valor", [](TOrvoTitulo& t) {
         t.QtdePagamentoParcial = 3;
         t.TipoPagamento = tpAceita_Qualquer_Valor;
       }, 680, "1" " " + std::string(13, ' ') + std::string(13, ' ') + " " "03"},
      {"mínimo e máximo em valor", [](TOrvoTitulo& t) {
         t.TipoPagamento = tpAceita_Valores_entre_Minimo_Maximo;
         t.ValorMinPagamento = 10.00;
         t.ValorMaxPagamento = 200.00;
       }, 680, "2" "V" "0000000001000" "0000000020000"},
      {"mínimo e máximo em percentual", [](TOrvoTitulo& t) {
         t.TipoPagamento = tpAceita_Valores_entre_Minimo_Maximo;
         t.ValorMinPagamento = 10.00;
         t.ValorMaxPagamento = 200.00;
         t.PercentualMinPagamento = 5;
       }, 681, "P"},
      {"só o mínimo: sem indicador", [](TOrvoTitulo& t) {
         t.TipoPagamento = tpSomente_Valor_Minimo;
         t.ValorMinPagamento = 10.00;
       }, 680, "4" " " "0000000001000" + std::string(13, ' ')},
      {"desconto sem valor: data em branco", [](TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(2025, 2, 25); }, 174,
       "      " + std::string(13, '0')},
      {"desconto com valor", [](TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
         t.ValorDesconto = 5.00;
       }, 174, "250225" "0000000000500"},
      {"multa percentual", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 382, "2" "02"},
      {"multa de valor fixo: seu percentual do valor de face", [](TOrvoTitulo& t) {
         t.SetValorDocumento(200.00);
         t.MultaValorFixo = true;
         t.PercentualMulta = 10.00;
       }, 382, "2" "05"},
      {"multa de valor fixo de percentual inteiro", [](TOrvoTitulo& t) {
         t.MultaValorFixo = true;
         t.PercentualMulta = 3.01;  // 2 % of 150,50
       }, 382, "2" "02"},
      {"CEP com hífen: seus dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"espécie de três letras fora da tabela: as duas primeiras", [](TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 148, "XY"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = "ds"; }, 148, "12"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 157, "0610"},
      {"dias de protesto", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 392, "10"},
      {"baixar", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"outras ocorrências: instrução 9999", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias;
       }, 109, "31"},
      {"sem número do documento: seu número", [](TOrvoTitulo& t) { t.NumeroDocumento.clear(); }, 111, "S13       "},
      {"sem seu número: o documento", [](TOrvoTitulo& t) { t.SeuNumero.clear(); }, 38, "DOC13"},
      {"desconto 2 e 3", [](TOrvoTitulo& t) {
         t.DataDesconto2 = rtl::EncodeDate(2025, 2, 28);
         t.ValorDesconto2 = 3.00;
         t.DataDesconto3 = rtl::EncodeDate(2025, 3, 3);
         t.ValorDesconto3 = 1.00;
       }, 642, "280225" "0000000000300" "030325" "0000000000100"},
      {"pagador com e-mail", [](TOrvoTitulo& t) { t.Sacado().Email = "a@b.com"; }, 522, "A@B.COM"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = RemessaC6(b, 1);
    ASSERT_EQ(l[1].size(), 710u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b).OcorrenciaOriginal().Tipo = toRemessaOutrasOcorrencias;
  EXPECT_EQ(Pos(RemessaC6(b, 1)[1], 157, 4), "9999");
}

TEST_F(C6, HeaderOfAModality2BeneficiaryCarriesNoAccount) {
  boleto.Cedente().Modalidade = "2";
  Titulo();
  EXPECT_EQ(Pos(RemessaC6(boleto)[0], 109, 12), std::string(12, '0'));
}

TEST_F(C6, MessagesPastThirtyCharactersGoToTheMessageRecordAndTheTitleKeepsThem) {
  TOrvoTitulo& t = Titulo();
  t.Mensagem().Add("Pagar ate o vencimento, sem");      // 27
  t.Mensagem().Add("  juros nem multa apos  ");         // 22 once trimmed
  const std::string antes = t.Mensagem().Text();
  const std::vector<std::string> primeira = RemessaC6(boleto);
  ASSERT_EQ(primeira.size(), 4u);
  EXPECT_EQ(Pos(primeira[1], 352, 30), "PAGAR ATE O VENCIMENTO, SEM JU");
  EXPECT_EQ(primeira[2], Linha(400, {{1, "2" "ROS NEM MULTA APOS"}, {366, "DOC13"}, {376, "050325" "0000000015050" "000003"}}));
  EXPECT_EQ(primeira[3], Linha(400, {{1, "9"}, {395, "000004"}}));
  EXPECT_EQ(t.Mensagem().Text(), antes);
  EXPECT_EQ(RemessaC6(boleto), primeira) << "a second remittance of the same titles is the same file";

  // thirty characters or fewer: the detail only
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b).Mensagem().Add("Nao receber apos 30 dias");
  const std::vector<std::string> curta = RemessaC6(b);
  ASSERT_EQ(curta.size(), 3u);
  EXPECT_EQ(Pos(curta[1], 352, 30), "NAO RECEBER APOS 30 DIAS      ");

  // more than 350 characters: the four blocks of the record, the rest dropped
  TOrvoBoleto longa;
  Preparar(longa);
  TOrvoTitulo& l = Titulo(longa);
  l.Mensagem().Add(std::string(30, 'a') + std::string(80, 'b') + std::string(80, 'c') + std::string(80, 'd') +
                   std::string(80, 'e') + "fim");
  const std::vector<std::string> linhas = RemessaC6(longa);
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(Pos(linhas[2], 2, 320), std::string(80, 'B') + std::string(80, 'C') + std::string(80, 'D') + std::string(80, 'E'));
}

TEST_F(C6, RichTitle) {
  TOrvoTitulo& t = teste::TituloCompleto(boleto, "20", "13", 150.50, cjTaxaMensal);
  // (two places for the protest days: the rich title's 120 would be refused)
  t.SetDiasDeProtesto(12);
  const std::vector<std::string> l = RemessaC6(boleto);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[1].size(), 710u);
  EXPECT_EQ(l[2].size(), 400u);
  // 150.50 × 0.15 / 30 / 100 = 0.0075, 0.01 once rounded
  EXPECT_EQ(Pos(l[1], 161, 13), "0000000000001");
  EXPECT_EQ(Pos(l[1], 174, 6), "250225");
  EXPECT_EQ(Pos(l[1], 193, 6), "060325");
  EXPECT_EQ(Pos(l[1], 219, 16), "01" "00052998224725");
  // the accented name is upper-cased in its ASCII letters only
  EXPECT_EQ(Pos(l[1], 235, 40), rtl::Utf8ToCp1252(foundation::CompletarADireita("JOSé DA CONCEIçãO", 40)));
  EXPECT_EQ(Pos(l[1], 327, 8), "12345678");
  EXPECT_EQ(Pos(l[1], 352, 30), "MENSAGEM 1 MENSAGEM 2 MENSAGEM");
  EXPECT_EQ(Pos(l[2], 2, 50), foundation::CompletarADireita("3 MENSAGEM 4 MENSAGEM 5 MENSAGEM 6 MENSAGEM 7", 50));
  EXPECT_EQ(Pos(l[1], 382, 3), "202");
  EXPECT_EQ(Pos(l[1], 386, 8), "060325" "12") ;
  EXPECT_EQ(Pos(l[1], 642, 38), "280225" "0000000000300" "030325" "0000000000100");
  EXPECT_EQ(t.Mensagem().Count(), 7);
}

TEST_F(C6, RefusedRecordsWriteNoFile) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } casos[] = {
      {"valor com mais de 13 dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetValorDocumento(123456789012.34); },
       "C6BANK: ValorDocumento do título \"DOC13\" (12345678901234) não cabe em 13 posições"},
      {"CEP de nove dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "123456789"; },
       "C6BANK: CEP do pagador do título \"DOC13\" (123456789) não cabe em 8 posições"},
      {"código do cedente de 13 caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CodigoCedente = "1234567890123"; },
       "C6BANK: CodigoCedente (1234567890123) não cabe em 12 posições"},
      // 383-384 hold a whole percentage: 2,00 on 150,50 is 1,33 %, which the field cannot carry
      // (1 % would charge 1,51)
      {"multa fixa sem percentual inteiro", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.MultaValorFixo = true;
         t.PercentualMulta = 2.00;
       }, "C6BANK: multa de R$ 2,00 do título \"DOC13\" sem percentual inteiro do valor do título que a dê: o layout "
          "leva a multa só como percentual inteiro (posições 383 a 384)."},
      {"multa percentual com decimais", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2.5; },
       "C6BANK: multa de 2,50% do título \"DOC13\" sem percentual inteiro do valor do título que a dê: o layout "
       "leva a multa só como percentual inteiro (posições 383 a 384)."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  boleto.LayoutRemessa = c240;
  Titulo();
  EXPECT_EQ(ExceptionMessage([&] { Banco().GerarRegistroHeader240(1); }), "Não permitido para o layout deste banco.");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

// The bank's return header gives the beneficiary code at 39-50, over the first four places of the
// name's field (47-76).
const std::string kHeaderRetC6 = Linha(400, {{1, "02RETORNO01COBRANCA"}, {22, "00042"}, {39, "000000123456"},
                                             {51, "EMPRESA X"}, {77, "336"}, {125, "150325"}, {395, "000001"}});
const std::string kDetalheRetC6 =
    Linha(400, {{1, "102" "11222333000181" "00001234567" "8"}, {38, "S13"}, {63, "0000000013P"}, {107, "20" "06" "140325"},
                {117, "DOC13"}, {147, "050325" "0000000015050"}, {174, "01" "0000000000150"},
                {228, "0000000000040" "0000000000030" "0000000014850" "0000000000020" "0000000000010"},
                {296, "170325"}, {378, "0000000000000000"}, {395, "000002"}});
const std::string kTrailerRetC6 = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(C6, ReturnOfASettlement) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetC6, kDetalheRetC6, kTrailerRetC6});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.SeuNumero, "S13" + std::string(22, ' '));
  EXPECT_EQ(t.NossoNumero(), "0000000013");
  EXPECT_EQ(t.Carteira(), "20");
  EXPECT_EQ(t.NumeroDocumento, "DOC13     ");
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.10));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
}

TEST_F(C6, ReturnReasonsByOccurrence) {
  const struct {
    const char* caso;
    std::string detalhe;
    TOrvoTipoOcorrencia tipo;
    const char* motivos;
    const char* descricoes;
  } casos[] = {
      {"entrada rejeitada: o grupo, a lista geral, 0000 pulado",
       ComCampos(kDetalheRetC6, {{109, "03"}, {378, "9021" "9024" "0000" "9999"}}), toRetornoRegistroRecusado,
       "9021\r\n9024\r\n9999\r\n",
       "9021-Digito do nosso numero inválido\r\n9024-Identificação do título inválida\r\n9999-Cep do sacado inválido\r\n"},
      {"baixa rejeitada: sem grupo, a lista geral ou Outros Motivos",
       ComCampos(kDetalheRetC6, {{109, "15"}, {378, "9036" "9999" "0000" "0000"}}), toRetornoBaixaRejeitada,
       "9036\r\n9999\r\n", "9036-Agência inválida\r\n9999 - Outros Motivos\r\n"},
      {"instrução rejeitada", ComCampos(kDetalheRetC6, {{109, "16"}, {378, "9033"}}), toRetornoInstrucaoRejeitada,
       "9033\r\n", "9033-Evento não permitido para situação do título\r\n"},
      {"liquidação: motivos não lidos", ComCampos(kDetalheRetC6, {{378, "9210"}}), toRetornoLiquidado, "", ""},
      {"código fora da tabela", ComCampos(kDetalheRetC6, {{109, "44"}}), toRetornoOutrasOcorrencias, "", ""},
      {"cobrança vinculada", ComCampos(kDetalheRetC6, {{107, "02"}}), toRetornoLiquidado, "", ""},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeaderRetC6, c.detalhe, kTrailerRetC6});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.MotivoRejeicaoComando().Text(), c.motivos) << c.caso;
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), c.descricoes) << c.caso;
  }
  TOrvoBoleto v;
  Preparar(v);
  teste::LerRetornoDasLinhas(v, {kHeaderRetC6, ComCampos(kDetalheRetC6, {{107, "02"}}), kTrailerRetC6});
  EXPECT_EQ(v.ListadeBoletos().GetObject(0)->CaracTitulo, tcVinculada);
  EXPECT_EQ(v.ListadeBoletos().GetObject(0)->Carteira(), "02");
}

TEST_F(C6, ReturnTwoTitlesWithTheirOwnAmounts) {
  const std::string segundo = ComCampos(kDetalheRetC6, {{63, "0000000004"}, {153, "0000000020000"}, {254, "0000000019900"},
                                                        {395, "000003"}});
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetC6, kDetalheRetC6, segundo, ComCampos(kTrailerRetC6, {{395, "000004"}})});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->ValorRecebido, Currency(148.50));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->ValorRecebido, Currency(199.00));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->ValorDocumento(), Currency(200.00));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->NossoNumero(), "0000000004");
}

TEST_F(C6, ReturnOfAnotherBeneficiaryOrBankOrCutShort) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } recusas[] = {
      {"outro código de cedente", {ComCampos(kHeaderRetC6, {{39, "000000654321"}}), kDetalheRetC6, kTrailerRetC6},
       "O Código de cedente do arquivo 000000654321 não é o mesmo do componente 123456."},
      {"característica que não é número", {kHeaderRetC6, ComCampos(kDetalheRetC6, {{108, "X"}}), kTrailerRetC6},
       "Linha 2, coluna 108: característica do título \"X\" não é um número."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  TOrvoBoleto n;
  Preparar(n);
  n.NomeArqRetorno = "c6.ret";
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(n, {kHeaderRetC6, ComCampos(kDetalheRetC6, {{108, "X"}}), kTrailerRetC6});
            }),
            "Arquivo c6.ret, linha 2, coluna 108: característica do título \"X\" não é um número.");

  // the code with blanks on the left is the same code
  TOrvoBoleto brancos;
  Preparar(brancos);
  teste::LerRetornoDasLinhas(brancos, {ComCampos(kHeaderRetC6, {{39, "      123456"}}), kDetalheRetC6, kTrailerRetC6});
  EXPECT_EQ(brancos.ListadeBoletos().Count(), 1);

  // header and trailer only: no title
  TOrvoBoleto vazio;
  Preparar(vazio);
  teste::LerRetornoDasLinhas(vazio, {kHeaderRetC6, kTrailerRetC6});
  EXPECT_EQ(vazio.ListadeBoletos().Count(), 0);
  EXPECT_EQ(vazio.DataArquivo, rtl::EncodeDate(2025, 3, 15));

  // another bank's file, handed to the layout directly
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeaderRetC6, {{77, "237"}}));
  outro_banco.Add(kTrailerRetC6);
  vazio.NomeArqRetorno = "x.ret";
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno400(outro_banco); }),
            "x.retnão é um arquivo de retorno do C6BANK");
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno240(outro_banco); }),
            "Não permitido para o layout deste banco.");
}

TEST_F(C6, ReturnWithTheBeneficiaryReadFromTheFile) {
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetC6, {{39, "      654321"}, {51, "OUTRA EMPRESA"}}),
                                      ComCampos(kDetalheRetC6, {{2, "01" "11444777000161" "00007654321" "3"}}),
                                      kTrailerRetC6});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.CodigoCedente, "654321");
  EXPECT_EQ(c.Nome, "4321OUTRA EMPRESA");
  EXPECT_EQ(c.Agencia(), "0001");
  EXPECT_EQ(c.Conta(), "00007654321");
  EXPECT_EQ(c.ContaDigito, "3");
  EXPECT_EQ(foundation::AlfanumericoMaiusculo(c.CNPJCPF()), "11444777000161");
  EXPECT_EQ(c.TipoInscricao, TOrvoPessoaCedente::pFisica);
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(C6, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
               {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirma instruão de sustação de protesto"},
               {c400, 75, toRetornoLiquidadoParcialmente, "75", "75-Pagamento Parcial"},
               {c400, 99, toRetornoCustasProtesto, "99", "99-Custas de protesto"},
               {c400, 44, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaNaoProtestar, "10", "10"},
                                          {toRemessaOutrasOcorrencias, "31", "31"},
                                          {toRemessaOutrasAlteracoes, "90", "90"},
                                          {toRemessaAlterarValorTitulo, "01", "01"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(77), toRemessaRegistrar);
  teste::VerificarMotivos(
      Banco(), {{toRetornoRegistroRecusado, "9024", "9024-Identificação do título inválida"},
                {toRetornoRegistroRecusado, "9099",
                 "9099-Preencha o campo de \"conta de cobrança\" no cadastro de carteira por cedente"},
                {toRetornoBaixadoViaArquivo, "0000", "0000-Baixa comandada cliente arquivo"},
                {toRetornoBaixadoViaArquivo, "9203", "9203 - Outros Motivos"},
                {toRetornoTituloSustadoJudicialmente, "0", "0000-Título sustado judicialmente"},
                {toRetornoLiquidadoParcialmente, "9105", "9105-Crédito retido"},
                {toRetornoLiquidado, "9210", "9210-Liquidação em cheque"},
                {toRetornoLiquidadoParcialmente, "9210", "9210 - Outros Motivos"},
                {toRetornoAlegacaoDoSacado, "9239", "9239-Pagador Aceita Boleto"},
                {toRetornoRegistroConfirmado, "9224", "9224-Carteira do Tipo G não pode inserir titulos"},
                {toRetornoRegistroConfirmado, "9999", "9999 - Outros Motivos"},
                {toRetornoRegistroConfirmado, "ab", "ab - Outros Motivos"}});
  // the lists as the bank publishes them, counted
  EXPECT_EQ(MotivosGeraisC6().size(), 51u);
  const struct {
    TOrvoTipoOcorrencia tipo;
    std::size_t quantos;
  } grupos[] = {{toRetornoAlegacaoDoSacado, 2}, {toRetornoAlteracaoDadosRejeitados, 21}, {toRetornoBaixadoViaArquivo, 1},
                {toRetornoBaixaPorProtesto, 1}, {toRetornoBaixaSimples, 2}, {toRetornoCustasEdital, 1},
                {toRetornoCustasProtesto, 1}, {toRetornoCustasSustacaoJudicial, 1}, {toRetornoDespesasProtesto, 1},
                {toRetornoDespesasSustacaoProtesto, 1}, {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3},
                {toRetornoLiquidado, 7}, {toRetornoLiquidadoEmCartorio, 1}, {toRetornoLiquidadoParcialmente, 6},
                {toRetornoRegistroRecusado, 66}, {toRetornoTarifaExtratoPosicao, 2},
                {toRetornoTituloSustadoJudicialmente, 1}};
  ASSERT_EQ(GruposMotivosC6().size(), std::size(grupos));
  for (std::size_t i = 0; i < std::size(grupos); ++i) {
    EXPECT_EQ(GruposMotivosC6()[i].tipo, grupos[i].tipo) << i;
    EXPECT_EQ(GruposMotivosC6()[i].motivos.size(), grupos[i].quantos) << i;
  }
}

}  // namespace
}  // namespace orvo::boleto
