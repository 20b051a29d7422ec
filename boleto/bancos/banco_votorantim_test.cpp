// boleto/bancos/banco_votorantim_test.cpp — Banco Votorantim: the nosso-número digit against the
// independent modulo-11 checker, the barcode judged by the interbank checker, the CNAB 400 remittance
// laid out by hand from the bank's position tables, the return read from hand-made files, and the
// code and reason tables.
#include "boleto/bancos/banco_votorantim.h"

#include <gtest/gtest.h>

#include <functional>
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
#include "foundation/util_math.h"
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

// Modulo 11 with weights 2 to 9 from the rightmost digit: remainder 0 gives "1", 1 gives "0", any
// other 11 minus it.
std::string DigitoMod11Votorantim(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % 8));
  const int r = soma % 11;
  return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

class Votorantim : public ::testing::Test {
 protected:
  Votorantim() { Preparar(boleto); }
  // Agency 1234-0, account 1234567-8, beneficiary code 123456, convênio 9876543210.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoVotorantim, "1234", "0", "1234567", "8");
    c.CodigoCedente = "123456";
    c.Convenio = "9876543210";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "6") {
    return teste::TituloSimplesDM(b, "1", nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "6") { return Titulo(boleto, nosso_numero); }
  TOrvoBoleto boleto;
};

TEST_F(Votorantim, NossoNumeroDigitPrintedFieldsAndBarcode) {
  bool zero = false;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = DigitoMod11Votorantim(t.NossoNumero());
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), esperado) << n;
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(zero);
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(Titulo("6")), "0");
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(Titulo("14")), "1");
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(Titulo("1")), "9");
  TOrvoTitulo& t = Titulo("1234567890");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "234567890");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "01234 / 012345678");
  const std::vector<std::string> barras = teste::ConferirSlips(boleto.Banco().BancoClass(), t,
                                                               {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "6559");
  EXPECT_EQ(barras[0].substr(19), "9876543210" "500" "0234567890" "00");
  boleto.Cedente().Convenio = "12345678901";
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "Campo livre do código de barras inválido para o título \"DOC1234567890\" (nosso número \"1234567890\"): "
            "esperados 25 dígitos, obtido \"12345678901500023456789000\"");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

const std::string kHeaderVotorantim = Linha(400, {{1, "01REMESSA01COBRANCA"}, {47, "EMPRESA X"},
                                                  {77, "655BANCO VOTORANTIM S/A100125"}, {390, "CL007000001"}});

std::string DetalheVotorantim(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "00" "9876543210"}, {59, "DOC6" "0000000006" "001" "01" "000000DOC6"},
                     {88, "050325" "0000000015050" "655" "01234" "01" "N" "010225" "0000"},
                     {138, std::string(13, '0') + "000000" + std::string(39, '0') + "02" "11444777000161" "Cliente Ltda"},
                     {252, "Rua A 10"}, {292, "Centro"}, {304, "01310100" "Sao Paulo"}, {327, "SP"},
                     {369, "050325" "00" "0"}, {395, sequencia}});
}

TEST_F(Votorantim, FileByteForByte) {
  Titulo();
  Titulo(boleto, "14");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], kHeaderVotorantim);
  EXPECT_EQ(l[1], DetalheVotorantim("000002"));
  EXPECT_EQ(Pos(l[2], 58, 30), "DOC14" "0000000014" "001" "01" "00000DOC14");
  EXPECT_EQ(l[3], Linha(400, {{1, "9"}, {395, "000004"}}));
}

TEST_F(Votorantim, OnlyTheHeaderAndTrailerAreUpperCased) {
  boleto.Cedente().Nome = "Café Ltda";
  TOrvoTitulo& t = Titulo();
  t.Sacado().NomeSacado = "José da Silva";
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 123, 400);
  EXPECT_EQ(Pos(l[0], 47, 9), rtl::Utf8ToCp1252("CAFé LTDA"));
  EXPECT_EQ(Pos(l[0], 392, 3), "123");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { teste::GerarEmArquivo(boleto, 1234, 400); }),
            "Banco Votorantim: NumeroRemessa (1234) não cabe em 3 posições");
  EXPECT_EQ(Pos(l[1], 212, 13), rtl::Utf8ToCp1252("José da Silva"));
}

TEST_F(Votorantim, DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"espécie ds em minúsculas: 01", [](TOrvoTitulo& t) { t.EspecieDoc = "ds"; }, 115, "01"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = " DS "; }, 115, "08"},
      {"espécie CC", [](TOrvoTitulo& t) { t.EspecieDoc = "CC"; }, 115, "31"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 117, "A"},
      {"instruções", [](TOrvoTitulo& t) {
         t.Instrucao1 = "6";
         t.Instrucao2 = " 2 ";
       }, 124, "0602"},
      {"juros", [](TOrvoTitulo& t) { t.ValorMoraJuros = 0.15; }, 138, "0000000000015"},
      {"desconto", [](TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
         t.ValorDesconto = 5.00;
       }, 151, "250225" "0000000000500"},
      {"pagador pessoa física", [](TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "529.982.247-25";
       }, 196, "01" "00052998224725"},
      {"pagador de outro tipo", [](TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 196, "03"},
      {"CEP com hífen: seus dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 304, "12345678"},
      {"endereço sem complemento, aparado", [](TOrvoTitulo& t) {
         t.Sacado().Logradouro = " Rua B ";
         t.Sacado().Numero = " 7";
         t.Sacado().Complemento = "fundos";
       }, 252, "Rua B 7 "},
      {"avalista", [](TOrvoTitulo& t) { t.Sacado().SacadoAvalista().NomeAvalista = "Maria"; }, 329, "Maria "},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 375, "100"},
      {"baixar", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 76, "02"},
      {"sustar protesto", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaSustarProtesto; }, 76, "18"},
      {"registrar direta", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaRegistrarDireta; }, 76, "48"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  TOrvoBoleto b;
  Preparar(b);
  Titulo(b).Sacado().CEP = "123456789";
  EXPECT_EQ(teste::RecusaDaRemessa(b),
            "Banco Votorantim: CEP do pagador do título \"DOC6\" (123456789) não cabe em 8 posições");
  for (const auto& f : {std::function<void()>([&] { boleto.Banco().GerarRegistroHeader240(1); }),
                        std::function<void()>([&] { boleto.Banco().GerarRegistroTransacao240(Titulo()); })})
    EXPECT_EQ(ExceptionMessage(f), "CNAB 240 não implementado.");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

const std::string kHeaderRetVotorantim =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "0000123456"}, {77, "655"}, {100, "150325"}, {395, "000042"}});
const std::string kDetalheRetVotorantim =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S6"}, {63, "0000000006"}, {99, "01" "06"}, {111, "140325" "DOC6"},
                {147, "050325" "0000000015050"}, {174, "01" "0000000000150" "0000000000070"},
                {215, "0000000000050" "0000000000040" "0000000000030" "0000000014850" "0000000000020" "0000000000010"},
                {296, "170325"}, {367, "05000000"}, {395, "000002"}});
const std::string kTrailerRetVotorantim = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Votorantim, ReturnOfASettlement) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetVotorantim, kDetalheRetVotorantim, kTrailerRetVotorantim});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0) << "a settlement's reason fields are not read";
  EXPECT_EQ(t.NossoNumero(), "0000000006");
  EXPECT_EQ(t.Carteira(), "001");
  EXPECT_EQ(t.NumeroDocumento, "DOC6      ");
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.70));
  EXPECT_EQ(t.ValorIOF, Currency(0.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorPago, Currency(148.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.10));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
}

TEST_F(Votorantim, ReturnReasons) {
  const struct {
    const char* caso;
    std::string detalhe;
    TOrvoTipoOcorrencia tipo;
    const char* motivos;
    const char* descricoes;
  } casos[] = {
      {"entrada rejeitada", ComCampos(kDetalheRetVotorantim, {{101, "03"}}), toRetornoRegistroRecusado, "05\r\n",
       "005-CEP NÃO NUMÉRICO OU INVALIDO\r\n"},
      {"instrução rejeitada, um motivo entre zeros", ComCampos(kDetalheRetVotorantim, {{101, "16"}, {367, "00390000"}}),
       toRetornoInstrucaoRejeitada, "39\r\n",
       "039-ALTERAÇÃO DE VENCIMENTO: DATA DE VENCIMENTO MENOR QUE A DATA ATUAL OU INVÁLIDA\r\n"},
      {"instrução rejeitada fora da lista", ComCampos(kDetalheRetVotorantim, {{101, "16"}, {367, "50XY0000"}}),
       toRetornoInstrucaoRejeitada, "50\r\nXY\r\n", "050 - Outros Motivos\r\n\r\n"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeaderRetVotorantim, c.detalhe, kTrailerRetVotorantim});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.MotivoRejeicaoComando().Text(), c.motivos) << c.caso;
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), c.descricoes) << c.caso;
  }
}

TEST_F(Votorantim, ReturnOfAnotherBeneficiaryOrBank) {
  TOrvoBoleto b;
  Preparar(b);
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(
                  b, {ComCampos(kHeaderRetVotorantim, {{27, "0000654321"}}), kDetalheRetVotorantim, kTrailerRetVotorantim});
            }),
            "Código do Cedente do arquivo inválido 0000654321");
  TOrvoBoleto l;
  Preparar(l);
  l.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(l, {ComCampos(kHeaderRetVotorantim, {{27, "0000654321"}}),
                                 ComCampos(kDetalheRetVotorantim, {{2, "02" "11444777000161"}}), kTrailerRetVotorantim});
  EXPECT_EQ(l.Cedente().CodigoCedente, "0000654321");
  EXPECT_EQ(foundation::AlfanumericoMaiusculo(l.Cedente().CNPJCPF()), "11444777000161");
  TOrvoBoleto vazio;
  Preparar(vazio);
  teste::LerRetornoDasLinhas(vazio, {kHeaderRetVotorantim, kTrailerRetVotorantim});
  EXPECT_EQ(vazio.ListadeBoletos().Count(), 0);
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeaderRetVotorantim, {{77, "336"}}));
  outro_banco.Add(kTrailerRetVotorantim);
  vazio.NomeArqRetorno = "RET.TXT";
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno400(outro_banco); }),
            "RET.TXTnão é um arquivo de retorno do Banco Votorantim");
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno240(outro_banco); }), "CNAB 240 não implementado.");
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().GerarRegistroTrailler240(outro_banco); }),
            "CNAB 240 não implementado.");
}

TEST_F(Votorantim, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-ENTRADA CONFIRMADA"},
               {c400, 6, toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
               {c400, 18, toRetornoConfAlteracaoDiasBaixaAutomatica, "24",
                "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
               {c400, 24, toRetornoConfAlteracaoDiasBaixaAutomatica, "24",
                "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
               {c400, 51, toRetornoAlteracaoQuantidadeParcela, "51", "51-ALTERAÇÃO DA QUANTIDADE DE PARCELAS"},
               {c400, 0, toRetornoOutrasOcorrencias, "02", "02-ENTRADA CONFIRMADA"}});
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica), "18");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica),
            "18-CONFIRMAÇÃO DA INSTRUÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA");
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
  } remessas[] = {{2, toRemessaBaixar}, {6, toRemessaAlterarVencimento}, {7, toRemessaAlterarExclusivoCliente},
                  {8, toRemessaAlterarVencimento}, {18, toRemessaCancelarInstrucaoProtestoBaixa},
                  {48, toRemessaRegistrarDireta}, {99, toRemessaRegistrar}};
  for (const auto& r : remessas) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(r.codigo), r.tipo) << r.codigo;
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(toRemessaProrrogarVencimento), "06");
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(toRemessaRegistrar), "01");
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroRecusado, 1, "001-VALOR DO ABATIMENTO INVÁLIDO"},
               {c400, toRetornoRegistroRecusado, 54, "054-CONVENIO NÃO PERMITE MENSAGEM PERSONALIZADA"},
               {c400, toRetornoRegistroRecusado, 55, "055 - Outros Motivos"},
               {c400, toRetornoInstrucaoRejeitada, 36, "036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"},
               {c400, toRetornoInstrucaoRejeitada, 52, "052-QUANTIDADE DE PARCELAS INVÁLIDA: QUANTIDADE DE PARCELAS INVÁLIDA"},
               {c400, toRetornoInstrucaoRejeitada, 50, "050 - Outros Motivos"},
               {c400, toRetornoLiquidado, 5, ""}});
  // the lists as the bank publishes them, counted, each text beginning with its code
  EXPECT_EQ(MotivosInstrucaoVotorantim().size(), 16u);
  EXPECT_EQ(MotivosEntradaVotorantim().size(), 54u);
  for (TListaMotivos lista : {MotivosInstrucaoVotorantim(), MotivosEntradaVotorantim()})
    for (const TMotivoBanco& m : lista) EXPECT_EQ(std::string(m.texto).substr(0, 4), foundation::InteiroComZeros(m.codigo, 3) + "-");
}

}  // namespace
}  // namespace orvo::boleto
