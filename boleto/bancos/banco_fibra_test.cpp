// boleto/bancos/banco_fibra_test.cpp — Banco Fibra: the nosso-número digit against an independent
// modulo-10 checker (through every path), the barcode judged by the interbank checker, the CNAB 400
// remittance (detail, message, NF-e and guarantor records) laid out by hand from the bank's position
// tables, the return read from hand-made files, and the code tables.
#include "boleto/bancos/banco_fibra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 10 with weights 2 and 1 from the rightmost digit, the digits of a product above 9 summed;
// 10 minus the remainder, 0 for a multiple of 10.
std::string DigitoMod10Fibra(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    const int produto = (numero[numero.size() - 1 - i] - '0') * (i % 2 == 0 ? 2 : 1);
    soma += produto / 10 + produto % 10;
  }
  return std::to_string((10 - soma % 10) % 10);
}

class Fibra : public ::testing::Test {
 protected:
  Fibra() { Preparar(boleto); }
  // Agency 0001, account 123456789, convênio (beneficiary code) 123456, operation 1234567.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoFibra, "0001", "", "123456789", "");
    c.CodigoCedente = "123456";
    c.Operacao = "1234567";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "110", const std::string& nosso_numero = "123") {
    return teste::TituloSimplesDM(b, carteira, nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "110", const std::string& nosso_numero = "123") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBoleto boleto;
};

TEST_F(Fibra, NossoNumeroDigitThroughEveryPath) {
  bool zero = false;
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& t = Titulo("110", std::to_string(n * 37));
    const std::string esperado = DigitoMod10Fibra("0001" "110" + t.NossoNumero());
    // the facade reaches the layout's own digit, as the slip and the records do
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), esperado) << n;
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(zero) << "a sum that is a multiple of 10 is met";
  TOrvoTitulo& t = Titulo("110", "123");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "110/0000000123-6");
  TOrvoTitulo& d = Titulo("D", "123");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(d), "110/0000000123-6");
  TOrvoTitulo& seis = Titulo("6", "123");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(seis),
            "121/0000000123-" + DigitoMod10Fibra("0001" "121" "0000000123"));
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "0001/123456789");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagavel em toda rede bancaria");
  EXPECT_EQ(boleto.Banco().OrientacoesBanco().Text(), "TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.\r\n");
  const std::vector<std::string> barras = teste::ConferirSlips(boleto.Banco().BancoClass(), d,
                                                               {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "2249");
  EXPECT_EQ(barras[0].substr(19), "0001" "110" "1234567" "0000000123" "6");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

const std::string kHeaderFibra = Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "123456"}, {47, "EMPRESA X"},
                                             {77, "224FIBRA"}, {95, "100125"}, {395, "000001"}});

std::string DetalheFibra(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "123456"}, {38, "DOC123"}, {63, "0000000123" "6" + std::string(13, '0')},
                     {90, "0" + std::string(13, '0') + "00"}, {108, "D" "01" "S123"},
                     {121, "050325" "0000000015050" "224" "0000" "0" "01" "N" "010225" "0000" + std::string(13, '0') +
                               "000000" + std::string(39, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO      " "SP"},
                     {392, "00" "0" + sequencia}});
}

TEST_F(Fibra, FileByteForByteAndCarteiraDIsCarteira110) {
  Titulo("110");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(l, {kHeaderFibra, DetalheFibra("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
  TOrvoBoleto d;
  Preparar(d);
  Titulo(d, "D");
  EXPECT_EQ(teste::GerarEmArquivo(d, 7, 400), l);
}

TEST_F(Fibra, DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"carteira 121 vai como 6", [](TOrvoTitulo& t) { t.SetCarteira("121"); }, 108, "6"},
      {"carteira 6 vai como 6, com o dígito da 121", [](TOrvoTitulo& t) { t.SetCarteira("6"); }, 63,
       "0000000123" + DigitoMod10Fibra("0001" "121" "0000000123")},
      {"carteira 6 na posição 108", [](TOrvoTitulo& t) { t.SetCarteira("6"); }, 108, "6"},
      {"multa percentual", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 90, "1" "0000000000200" "00"},
      {"multa de valor fixo", [](TOrvoTitulo& t) {
         t.MultaValorFixo = true;
         t.PercentualMulta = 5;
       }, 90, "2" "0000000000500"},
      {"multa 99 dias depois do vencimento, o mais que duas posições levam", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = t.Vencimento() + 99;
       }, 104, "99"},
      {"multa 10 dias depois", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = rtl::EncodeDate(2025, 3, 15);
       }, 104, "10"},
      {"multa antes do vencimento", [](TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.DataMulta = rtl::EncodeDate(2025, 3, 1);
       }, 104, "00"},
      {"juros sem conversão", [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjTaxaMensal;
         t.ValorMoraJuros = 3;
       }, 161, "0000000000300"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = "ds"; }, 148, "12"},
      {"espécie de três letras: cabe no campo", [](TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 148, "XYN"},
      {"CEP com hífen: seus dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"avalista sem documento: o nome no detalhe", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().NomeAvalista = "Maria Avalista";
       }, 352, "MARIA AVALISTA"},
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 392, "100"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // a portfolio of three digits has no place in one: its first digit would be another portfolio
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b).SetCarteira("999");
  EXPECT_EQ(teste::RecusaDaRemessa(b), "FIBRA: Carteira do título \"DOC123\" (999) não cabe em 1 posição");
  // nor a fine 120 days after the due date in two
  TOrvoBoleto m;
  Preparar(m);
  TOrvoTitulo& t = Titulo(m);
  t.PercentualMulta = 2;
  t.DataMulta = t.Vencimento() + 120;
  EXPECT_EQ(teste::RecusaDaRemessa(m), "FIBRA: DataMulta do título \"DOC123\" (120) não cabe em 2 posições");
}

TEST_F(Fibra, MessageNFeAndGuarantorRecords) {
  TOrvoTitulo& t = teste::TituloCompleto(boleto, "110", "123");
  // (two places for the protest days: the rich title's 120 would be refused)
  t.SetDiasDeProtesto(12);
  for (int i = 1; i <= 4; ++i) {
    TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
    nfe.NumNFe = teste::NumeroNFeDeTeste(i);
    nfe.ValorNFe = 100.00 * i;
    nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, i);
    nfe.ChaveNFe = teste::ChaveNFeDeTeste(i);
  }
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 7u);
  const auto mensagem = [](int i) { return foundation::CompletarADireita("MENSAGEM " + std::to_string(i), 69); };
  EXPECT_EQ(l[2], Linha(400, {{1, "20" + mensagem(1) + mensagem(2) + mensagem(3) + mensagem(4) + mensagem(5)},
                              {395, "000003"}}));
  const auto nfe = [](int i) {
    return foundation::CompletarADireita(teste::NumeroNFeDeTeste(i), 15) + "00000000" + std::to_string(i) + "0000" + "0" +
           std::to_string(i) + "022025" + teste::ChaveNFeDeTeste(i);
  };
  EXPECT_EQ(l[3], Linha(400, {{1, "4" + nfe(1) + nfe(2) + nfe(3)}, {395, "000004"}}));
  EXPECT_EQ(l[4], Linha(400, {{1, "4" + nfe(4) + std::string(15, ' ') + std::string(65, '0') + std::string(15, ' ') +
                                   std::string(65, '0')},
                              {395, "000005"}}));
  EXPECT_EQ(l[5], Linha(400, {{1, "5"}, {122, "01" "00011144477735" "RUA B 20"}, {178, "VILA NOVA"},
                              {190, "13010000" "CAMPINAS"}, {213, "SP"}, {395, "000006"}}));
  EXPECT_EQ(l[6], Linha(400, {{1, "9"}, {395, "000007"}}));
  // the rich title's detail: its fine from the day after the due date, its payer's digits of CEP
  EXPECT_EQ(Pos(l[1], 90, 16), "1" "0000000000200" "01");
  EXPECT_EQ(Pos(l[1], 327, 8), "12345678");
  EXPECT_EQ(Pos(l[1], 352, 30), foundation::CompletarADireita("MARIA AVALISTA", 30));
  EXPECT_EQ(Pos(l[1], 392, 2), "12");
}

TEST_F(Fibra, RefusalsWriteNoFile) {
  TOrvoTitulo& t = Titulo();
  t.Sacado().CEP = "123456789";
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "FIBRA: CEP do pagador do título \"DOC123\" (123456789) não cabe em 8 posições");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().GerarRegistroHeader240(1); }), "Não implementado CNAB240");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

const std::string kHeaderRetFibra =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "123456"}, {47, "EMPRESA X"}, {77, "224"}, {95, "150325"}, {395, "000001"}});
const std::string kDetalheRetFibra =
    Linha(400, {{1, "102" "11222333000181" "0001" "0000000123456789"}, {38, "S123"}, {63, "0000000123"}, {83, "110"},
                {109, "06"}, {111, "140325"}, {117, "DOC123"}, {147, "050325" "0000000015050" "341" "1234"},
                {174, "01" "0000000000150"},
                {215, "0000000000050" "0000000000040" "0000000000030" "0000000014850" "0000000000020"},
                {386, "170325"}, {395, "000002"}});
const std::string kTrailerRetFibra = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Fibra, ReturnOfASettlement) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetFibra, kDetalheRetFibra, kTrailerRetFibra});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado) << "the occurrence is read at 109";
  EXPECT_EQ(t.NossoNumero(), "0000000123");
  EXPECT_EQ(t.EspecieDoc, "01");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5)) << "the date at 147 wins over the one at 119";
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorIOF, Currency(0.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.ValorPago, Currency(148.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.Liquidacao().Banco, 341);
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(boleto.Cedente().Conta(), "123456789") << "the beneficiary is not read without LeCedenteRetorno";

  // without a date at 147, the one at 119 (inside the document number's field 117-126)
  TOrvoBoleto b;
  Preparar(b);
  teste::LerRetornoDasLinhas(b, {kHeaderRetFibra, ComCampos(kDetalheRetFibra, {{117, "  010325  "}, {147, "000000"}}),
                                 kTrailerRetFibra});
  EXPECT_EQ(b.ListadeBoletos().GetObject(0)->Vencimento(), rtl::EncodeDate(2025, 3, 1));
  // a refused entry: its reasons' text, no amounts over it
  TOrvoBoleto r;
  Preparar(r);
  const std::string motivo = foundation::CompletarADireita("CEP INVALIDO", 140);
  teste::LerRetornoDasLinhas(r, {kHeaderRetFibra, ComCampos(kDetalheRetFibra, {{109, "03"}, {241, motivo}}), kTrailerRetFibra});
  TOrvoTitulo& recusado = *r.ListadeBoletos().GetObject(0);
  EXPECT_EQ(recusado.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando().Text(), motivo + "\r\n");
  EXPECT_EQ(recusado.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(recusado.ValorRecebido, Currency(0));
}

// Another system's Fibra return file: its eleven titles with the occurrence each carries at
// 109-110 (a payment told from an entry), and the payments with their amounts.
TEST_F(Fibra, ReturnFileOfAnotherSystemGivesEachTitlesOccurrence) {
  TOrvoBoleto b;
  Preparar(b);
  b.LeCedenteRetorno = true;
  b.NomeArqRetorno = (orvo::testing::SharedDataDir() / "samples" / "cnab" / "fibra-cnab400-laravel-boleto.ret").string();
  b.LerRetorno();
  const struct {
    const char* nosso_numero;
    TOrvoTipoOcorrencia tipo;
    const char* descricao;
    double recebido;
  } esperados[] = {
      {"0011336538", toRetornoLiquidado, "06-Liquidação Normal", 58590.00},
      {"0011336555", toRetornoLiquidado, "06-Liquidação Normal", 2077.73},
      {"0011358343", toRetornoLiquidado, "06-Liquidação Normal", 20706.76},
      {"0011358346", toRetornoLiquidado, "06-Liquidação Normal", 11705.50},
      {"0011358380", toRetornoLiquidado, "06-Liquidação Normal", 2354.40},
      // (code 01 has no row in the bank's table: another occurrence, never a payment or an entry)
      {"0011404520", toRetornoOutrasOcorrencias, "", 0},
      {"0011404520", toRetornoRegistroConfirmado, "02-Entrada Confirmada", 0},
      {"0011404521", toRetornoOutrasOcorrencias, "", 0},
      {"0011404521", toRetornoRegistroConfirmado, "02-Entrada Confirmada", 0},
      {"0011404522", toRetornoOutrasOcorrencias, "", 0},
      {"0011404522", toRetornoRegistroConfirmado, "02-Entrada Confirmada", 0},
  };
  ASSERT_EQ(b.ListadeBoletos().Count(), 11);
  for (int i = 0; i < 11; ++i) {
    TOrvoTitulo& t = *b.ListadeBoletos().GetObject(i);
    const auto& e = esperados[i];
    EXPECT_EQ(t.NossoNumero().substr(0, 10), e.nosso_numero) << i;
    EXPECT_EQ(t.OcorrenciaOriginal().Tipo, e.tipo) << i;
    EXPECT_EQ(t.OcorrenciaOriginal().Descricao(), e.descricao) << i;
    EXPECT_DOUBLE_EQ(t.ValorRecebido.ToDouble(), e.recebido) << i;
  }
}

TEST_F(Fibra, ReturnOfAnotherBeneficiaryOrBank) {
  TOrvoBoleto b;
  Preparar(b);
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(b, {ComCampos(kHeaderRetFibra, {{27, "654321"}}), kDetalheRetFibra, kTrailerRetFibra});
            }),
            "Convênio: 654321 do arquivo não correspondem aos dados do Cedente!");
  // read from the file instead
  TOrvoBoleto l;
  Preparar(l);
  l.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(l, {ComCampos(kHeaderRetFibra, {{27, "654321"}, {47, foundation::CompletarADireita("OUTRA", 30)}}),
                                 ComCampos(kDetalheRetFibra, {{18, "0002" "0000000000000077"}}), kTrailerRetFibra});
  EXPECT_EQ(l.Cedente().Nome, "OUTRA");
  EXPECT_EQ(l.Cedente().Agencia(), "0002");
  EXPECT_EQ(l.Cedente().Conta(), "000000077");
  EXPECT_EQ(l.ListadeBoletos().GetObject(0)->Carteira(), "110");
  // header and trailer only
  TOrvoBoleto vazio;
  Preparar(vazio);
  teste::LerRetornoDasLinhas(vazio, {kHeaderRetFibra, kTrailerRetFibra});
  EXPECT_EQ(vazio.ListadeBoletos().Count(), 0);
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeaderRetFibra, {{77, "174"}}));
  outro_banco.Add(kTrailerRetFibra);
  vazio.NomeArqRetorno = "f.ret";
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno400(outro_banco); }),
            "f.retnão é um arquivo de retorno do FIBRA");
}

TEST_F(Fibra, CodeTables) {
  // Pefisa's codes, the bank's descriptions through them
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 9, toRetornoBaixaSimples, "09", "09-Baixa Automática"},
               {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirma instruão de sustação de protesto"},
               {c400, 98, toRetornoTarifaInstrucao, "98", "98-Tarifa de Entradas - Mês Anterior"},
               {c400, 72, toRetornoBaixaAutomatica, "72", ""},
               {c400, 7, toRetornoLiquidadoAposBaixaOuNaoRegistro, "07", ""},
               {c400, 44, toRetornoOutrasOcorrencias, "", ""}});
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoRecebimentoInstrucaoNaoProtestar), "");
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaCancelarInstrucaoProtestoBaixa, "18", "18"},
                                          {toRemessaCancelarAbatimento, "01", "01"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(9), toRemessaProtestar);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(5), toRemessaRegistrar);
}

}  // namespace
}  // namespace orvo::boleto
